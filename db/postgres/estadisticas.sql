-- The family's statistics database (VQ_ESTADISTICAS), PostgreSQL. Loaded after base.sql.
CREATE TABLE TA_CONFIGURACION (
    Clave vq_texto50 NOT NULL PRIMARY KEY,
    Valor vq_texto250,
    ValorAux vq_texto,
    Grupo vq_texto50,
    PoliticaNegocio boolean DEFAULT false
);
CREATE UNIQUE INDEX TA_CONFIGURACION_CLAVE ON TA_CONFIGURACION (vq_clave(Clave));

-- Statement time-out of the family's programs, in seconds.
INSERT INTO TA_CONFIGURACION (Clave, Valor, ValorAux, Grupo, PoliticaNegocio)
    VALUES ('TIMEOUT', '120', NULL, 'BaseDeDatos', FALSE);
