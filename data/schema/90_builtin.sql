-- Rows every database starts with: the single PARAMETRELER row and the
-- built-in income and expense kinds (DEGISTIRME 1: not shown on the
-- definitions screen and not deletable). Down payments of contracts are
-- booked under "Sözleşme Peşinatı".

INSERT INTO GELIRTAN (GELIRKODU, GELIRADI, DEGISTIRME) VALUES ('PES', 'Sözleşme Peşinatı', 1);
INSERT INTO GELIRTAN (GELIRKODU, GELIRADI, DEGISTIRME) VALUES ('SEN', 'Senet Tahsilatı', 1);
INSERT INTO GELIRTAN (GELIRKODU, GELIRADI, DEGISTIRME) VALUES ('ETK', 'Etkinlik Tahsilatı', 1);
INSERT INTO GIDERTAN (GIDERKODU, GIDERLER, DEGISTIRME) VALUES ('PER', 'Personel Ödemesi', 1);

INSERT INTO PARAMETRELER (OGRENCINO, PESINSATIS_KASAGELIRID, HATIRLATMAGOSTERME,
                          DOGUMGUNUYAKLASANGOSTERME)
  SELECT 0, ID, 0, 0 FROM GELIRTAN WHERE GELIRKODU = 'PES' AND DEGISTIRME = 1;

COMMIT;
