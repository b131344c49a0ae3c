-- Search index of the data sheet over the band view VT_TARIFASENCO (SQLite): objects of this
-- program only, never read by the family's other programs. Loaded after esquema.sql for a new
-- database, and created and filled by the program's own schema update on a database that lacks
-- it.
--
-- TA_BUSQUEDA_TARIFAS holds, for every band (rowid = the band's ID), the text of its row in the
-- view: each column as CONVERT(NVARCHAR, column) shows it, separated by char(31), case-folded
-- as the collation VQ folds it (vq_pliegue). A search of every column for a text of three
-- characters or more is then a phrase of the trigram index: the rows whose folded text holds
-- the folded search text, which are the rows where some column is LIKE '%text%'. The triggers
-- keep it in step with the bands, the lists' descriptions and the business units' names.
CREATE VIEW TA_BUSQUEDA_TARIFAS_TEXTO AS
    SELECT ID,
           vq_pliegue(coalesce(CAST(ID AS TEXT), '') || char(31) ||
                      coalesce(CAST(IDTAREA AS TEXT), '') || char(31) ||
                      coalesce(CAST(DESCRIPCION AS TEXT), '') || char(31) ||
                      coalesce(CAST(UNIDAD AS TEXT), '') || char(31) ||
                      coalesce(CAST(CODIGO_ORIGEN AS TEXT), '') || char(31) ||
                      coalesce(CAST(ORIGEN AS TEXT), '') || char(31) ||
                      coalesce(CAST(CODIGO_DESTINO AS TEXT), '') || char(31) ||
                      coalesce(CAST(DESTINO AS TEXT), '') || char(31) ||
                      coalesce(CAST(CANTIDAD_HASTA AS TEXT), '') || char(31) ||
                      coalesce(CAST(BANDA AS TEXT), '') || char(31) ||
                      coalesce(CAST(VALOR AS TEXT), '')) AS Texto
      FROM VT_TARIFASENCO;

CREATE VIRTUAL TABLE TA_BUSQUEDA_TARIFAS
    USING fts5(Texto, tokenize = 'trigram case_sensitive 1');

INSERT INTO TA_BUSQUEDA_TARIFAS (rowid, Texto) SELECT ID, Texto FROM TA_BUSQUEDA_TARIFAS_TEXTO;

-- While TA_BUSQUEDA_TARIFAS_LOTE holds a row, the band triggers leave the index alone: a writer
-- that replaces a whole list inside its own transaction puts a row there, deletes the list's
-- index rows and writes them again with one statement each, and takes the row out before the
-- transaction ends (nobody else sees it: SQLite has one writer at a time). One statement for
-- the list costs far less than one per band, and the rows written are the same.
CREATE TABLE IF NOT EXISTS TA_BUSQUEDA_TARIFAS_LOTE (Activo INTEGER);

CREATE TRIGGER TA_BUSQUEDA_TARIFAS_BANDA_ALTA AFTER INSERT ON PORTEZONAENCO
    WHEN NOT EXISTS (SELECT 1 FROM TA_BUSQUEDA_TARIFAS_LOTE)
BEGIN
    INSERT INTO TA_BUSQUEDA_TARIFAS (rowid, Texto)
        SELECT ID, Texto FROM TA_BUSQUEDA_TARIFAS_TEXTO WHERE ID = NEW.ID;
END;

CREATE TRIGGER TA_BUSQUEDA_TARIFAS_BANDA_CAMBIO AFTER UPDATE ON PORTEZONAENCO
    WHEN NOT EXISTS (SELECT 1 FROM TA_BUSQUEDA_TARIFAS_LOTE)
BEGIN
    DELETE FROM TA_BUSQUEDA_TARIFAS WHERE rowid = OLD.ID;
    INSERT INTO TA_BUSQUEDA_TARIFAS (rowid, Texto)
        SELECT ID, Texto FROM TA_BUSQUEDA_TARIFAS_TEXTO WHERE ID = NEW.ID;
END;

CREATE TRIGGER TA_BUSQUEDA_TARIFAS_BANDA_BAJA AFTER DELETE ON PORTEZONAENCO
    WHEN NOT EXISTS (SELECT 1 FROM TA_BUSQUEDA_TARIFAS_LOTE)
BEGIN
    DELETE FROM TA_BUSQUEDA_TARIFAS WHERE rowid = OLD.ID;
END;

-- A list's description (or code) reaches every band of the list.
CREATE TRIGGER TA_BUSQUEDA_TARIFAS_LISTA_ALTA AFTER INSERT ON V_TA_TAREAS
BEGIN
    DELETE FROM TA_BUSQUEDA_TARIFAS
     WHERE rowid IN (SELECT ID FROM PORTEZONAENCO WHERE IdTarea = NEW.IdTarea);
    INSERT INTO TA_BUSQUEDA_TARIFAS (rowid, Texto)
        SELECT ID, Texto FROM TA_BUSQUEDA_TARIFAS_TEXTO
         WHERE ID IN (SELECT ID FROM PORTEZONAENCO WHERE IdTarea = NEW.IdTarea);
END;

CREATE TRIGGER TA_BUSQUEDA_TARIFAS_LISTA_CAMBIO AFTER UPDATE ON V_TA_TAREAS
    WHEN OLD.IdTarea IS NOT NEW.IdTarea COLLATE BINARY
      OR OLD.Descripcion IS NOT NEW.Descripcion COLLATE BINARY
BEGIN
    DELETE FROM TA_BUSQUEDA_TARIFAS
     WHERE rowid IN (SELECT ID FROM PORTEZONAENCO WHERE IdTarea IN (OLD.IdTarea, NEW.IdTarea));
    INSERT INTO TA_BUSQUEDA_TARIFAS (rowid, Texto)
        SELECT ID, Texto FROM TA_BUSQUEDA_TARIFAS_TEXTO
         WHERE ID IN (SELECT ID FROM PORTEZONAENCO WHERE IdTarea IN (OLD.IdTarea, NEW.IdTarea));
END;

CREATE TRIGGER TA_BUSQUEDA_TARIFAS_LISTA_BAJA AFTER DELETE ON V_TA_TAREAS
BEGIN
    DELETE FROM TA_BUSQUEDA_TARIFAS
     WHERE rowid IN (SELECT ID FROM PORTEZONAENCO WHERE IdTarea = OLD.IdTarea);
    INSERT INTO TA_BUSQUEDA_TARIFAS (rowid, Texto)
        SELECT ID, Texto FROM TA_BUSQUEDA_TARIFAS_TEXTO
         WHERE ID IN (SELECT ID FROM PORTEZONAENCO WHERE IdTarea = OLD.IdTarea);
END;

-- A business unit's name reaches the bands that leave from it or go to it.
CREATE TRIGGER TA_BUSQUEDA_TARIFAS_UNIDAD_ALTA AFTER INSERT ON v_ta_unidadnegocio
BEGIN
    DELETE FROM TA_BUSQUEDA_TARIFAS
     WHERE rowid IN (SELECT ID FROM PORTEZONAENCO
                      WHERE IdUnegOrigen = NEW.Codigo OR IdUnegDestino = NEW.Codigo);
    INSERT INTO TA_BUSQUEDA_TARIFAS (rowid, Texto)
        SELECT ID, Texto FROM TA_BUSQUEDA_TARIFAS_TEXTO
         WHERE ID IN (SELECT ID FROM PORTEZONAENCO
                       WHERE IdUnegOrigen = NEW.Codigo OR IdUnegDestino = NEW.Codigo);
END;

CREATE TRIGGER TA_BUSQUEDA_TARIFAS_UNIDAD_CAMBIO AFTER UPDATE ON v_ta_unidadnegocio
    WHEN OLD.Codigo IS NOT NEW.Codigo COLLATE BINARY
      OR OLD.Descripcion IS NOT NEW.Descripcion COLLATE BINARY
BEGIN
    DELETE FROM TA_BUSQUEDA_TARIFAS
     WHERE rowid IN (SELECT ID FROM PORTEZONAENCO
                      WHERE IdUnegOrigen IN (OLD.Codigo, NEW.Codigo)
                         OR IdUnegDestino IN (OLD.Codigo, NEW.Codigo));
    INSERT INTO TA_BUSQUEDA_TARIFAS (rowid, Texto)
        SELECT ID, Texto FROM TA_BUSQUEDA_TARIFAS_TEXTO
         WHERE ID IN (SELECT ID FROM PORTEZONAENCO
                       WHERE IdUnegOrigen IN (OLD.Codigo, NEW.Codigo)
                          OR IdUnegDestino IN (OLD.Codigo, NEW.Codigo));
END;

CREATE TRIGGER TA_BUSQUEDA_TARIFAS_UNIDAD_BAJA AFTER DELETE ON v_ta_unidadnegocio
BEGIN
    DELETE FROM TA_BUSQUEDA_TARIFAS
     WHERE rowid IN (SELECT ID FROM PORTEZONAENCO
                      WHERE IdUnegOrigen = OLD.Codigo OR IdUnegDestino = OLD.Codigo);
    INSERT INTO TA_BUSQUEDA_TARIFAS (rowid, Texto)
        SELECT ID, Texto FROM TA_BUSQUEDA_TARIFAS_TEXTO
         WHERE ID IN (SELECT ID FROM PORTEZONAENCO
                       WHERE IdUnegOrigen = OLD.Codigo OR IdUnegDestino = OLD.Codigo);
END;
