-- Brings a database made before these indexes up to date: copied into the
-- program folder as guncelle.tnm, it runs at the next full-rights login.
-- It can run more than once: an index that is already there is left alone.
-- A database without them works as before, only slower on the lists the
-- indexes serve.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_SENETLER_ACIK')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_SENETLER_ACIK ON SENETLER (SUBENO, ODEMEDURUMU, VADETARIHI)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_KASA_SUBENO_SIRA')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_KASA_SUBENO_SIRA ON KASA (SUBENO, ISLEMTARIHI, ID)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_EGITIMLER_DONEM_SINIF')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_EGITIMLER_DONEM_SINIF ON EGITIMLER (DONEMI, SINIFI)';
END^
SET TERM ; ^
COMMIT;
