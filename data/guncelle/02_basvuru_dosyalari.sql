-- Files attached to job applicants get a reference kind of their own ('ik'),
-- so that an applicant and an employee with the same ID no longer share their
-- files. Copied into the program folder as guncelle.tnm, it runs at the next
-- full-rights login. It moves the rows once: when rows of the kind 'ik' are
-- there already it does nothing.
--
-- A row of the kind 'per' whose REFERANS_ID is an applicant's and no
-- employee's becomes the applicant's. Where an applicant and an employee have
-- the same ID nobody can tell whose file it was: each keeps every file it
-- listed before, the applicant through a row of its own.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM DOSYALAR WHERE REFERANS = 'ik')) THEN
  BEGIN
    INSERT INTO DOSYALAR (REFERANS, REFERANS_ID, DOSYAADI, TARIH)
      SELECT 'ik', D.REFERANS_ID, D.DOSYAADI, D.TARIH FROM DOSYALAR D
      WHERE D.REFERANS = 'per'
        AND EXISTS (SELECT 1 FROM INSANKAYNAKLARI I WHERE I.ID = D.REFERANS_ID)
        AND EXISTS (SELECT 1 FROM PERSONEL P WHERE P.ID = D.REFERANS_ID);
    UPDATE DOSYALAR D SET D.REFERANS = 'ik'
      WHERE D.REFERANS = 'per'
        AND EXISTS (SELECT 1 FROM INSANKAYNAKLARI I WHERE I.ID = D.REFERANS_ID)
        AND NOT EXISTS (SELECT 1 FROM PERSONEL P WHERE P.ID = D.REFERANS_ID);
  END
END^
SET TERM ; ^
COMMIT;
