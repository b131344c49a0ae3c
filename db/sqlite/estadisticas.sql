-- The family's statistics database (VQ_ESTADISTICAS), SQLite. Needs the functions of
-- FuncionesSqlite on the connection, as the main database does.
CREATE TABLE TA_CONFIGURACION (
    Clave VARCHAR(50) NOT NULL COLLATE VQ PRIMARY KEY CHECK (vq_ancho(Clave, 50)),
    Valor VARCHAR(250) COLLATE VQ CHECK (vq_ancho(Valor, 250)),
    ValorAux TEXT COLLATE VQ,
    Grupo VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Grupo, 50)),
    PoliticaNegocio BOOLEAN DEFAULT FALSE
);

-- Statement time-out of the family's programs, in seconds.
INSERT INTO TA_CONFIGURACION (Clave, Valor, ValorAux, Grupo, PoliticaNegocio)
    VALUES ('TIMEOUT', '120', NULL, 'BaseDeDatos', FALSE);
