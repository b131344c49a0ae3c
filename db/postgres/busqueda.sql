-- Search index of the data sheet over the band view VT_TARIFASENCO (PostgreSQL): objects of this
-- program only, never read by the family's other programs. Loaded after esquema.sql for a new
-- database, and created and filled by the program's own schema update on a database that lacks
-- it.
--
-- ta_busqueda_tarifas holds, for every band (id = the band's ID), the text of its row in the
-- view: each column as CAST(column AS NVARCHAR) shows it, separated by chr(31). Its trigram
-- index (pg_trgm, installed in vqext like citext) answers texto ILIKE '%text%', which folds case
-- as the LIKE of our text columns does, so the rows found are the rows where some column is
-- LIKE '%text%'. The triggers keep it in step with the bands (once per statement, so a save by
-- COPY adds its rows in one statement), the lists' descriptions and the business units' names.
CREATE EXTENSION IF NOT EXISTS pg_trgm SCHEMA vqext;

CREATE VIEW ta_busqueda_tarifas_texto AS
    SELECT ID AS id,
           coalesce(CAST(ID AS text), '') || chr(31) ||
           coalesce(CAST(IDTAREA AS text), '') || chr(31) ||
           coalesce(CAST(DESCRIPCION AS text), '') || chr(31) ||
           coalesce(CAST(UNIDAD AS text), '') || chr(31) ||
           coalesce(CAST(CODIGO_ORIGEN AS text), '') || chr(31) ||
           coalesce(CAST(ORIGEN AS text), '') || chr(31) ||
           coalesce(CAST(CODIGO_DESTINO AS text), '') || chr(31) ||
           coalesce(CAST(DESTINO AS text), '') || chr(31) ||
           coalesce(CAST(CANTIDAD_HASTA AS text), '') || chr(31) ||
           coalesce(CAST(BANDA AS text), '') || chr(31) ||
           coalesce(CAST(VALOR AS text), '') AS texto
      FROM VT_TARIFASENCO;

CREATE TABLE ta_busqueda_tarifas (
    id bigint PRIMARY KEY,
    texto text NOT NULL
);

INSERT INTO ta_busqueda_tarifas (id, texto) SELECT id, texto FROM ta_busqueda_tarifas_texto;

CREATE INDEX ta_busqueda_tarifas_trigramas
    ON ta_busqueda_tarifas USING gin (texto vqext.gin_trgm_ops);

-- Bands: the rows a statement inserted, changed or deleted, once per statement.
CREATE FUNCTION ta_busqueda_tarifas_bandas_alta() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO ta_busqueda_tarifas (id, texto)
        SELECT t.id, t.texto FROM ta_busqueda_tarifas_texto t
         WHERE t.id IN (SELECT n.id FROM nuevas n);
    RETURN NULL;
END
$$;

CREATE FUNCTION ta_busqueda_tarifas_bandas_cambio() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM ta_busqueda_tarifas WHERE id IN (SELECT v.id FROM viejas v);
    INSERT INTO ta_busqueda_tarifas (id, texto)
        SELECT t.id, t.texto FROM ta_busqueda_tarifas_texto t
         WHERE t.id IN (SELECT n.id FROM nuevas n);
    RETURN NULL;
END
$$;

CREATE FUNCTION ta_busqueda_tarifas_bandas_baja() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM ta_busqueda_tarifas WHERE id IN (SELECT v.id FROM viejas v);
    RETURN NULL;
END
$$;

CREATE FUNCTION ta_busqueda_tarifas_bandas_vaciado() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM ta_busqueda_tarifas;
    RETURN NULL;
END
$$;

CREATE TRIGGER ta_busqueda_tarifas_banda_alta AFTER INSERT ON portezonaenco
    REFERENCING NEW TABLE AS nuevas
    FOR EACH STATEMENT EXECUTE FUNCTION ta_busqueda_tarifas_bandas_alta();
CREATE TRIGGER ta_busqueda_tarifas_banda_cambio AFTER UPDATE ON portezonaenco
    REFERENCING OLD TABLE AS viejas NEW TABLE AS nuevas
    FOR EACH STATEMENT EXECUTE FUNCTION ta_busqueda_tarifas_bandas_cambio();
CREATE TRIGGER ta_busqueda_tarifas_banda_baja AFTER DELETE ON portezonaenco
    REFERENCING OLD TABLE AS viejas
    FOR EACH STATEMENT EXECUTE FUNCTION ta_busqueda_tarifas_bandas_baja();
CREATE TRIGGER ta_busqueda_tarifas_banda_vaciado AFTER TRUNCATE ON portezonaenco
    FOR EACH STATEMENT EXECUTE FUNCTION ta_busqueda_tarifas_bandas_vaciado();

-- The bands whose text follows a list or a business unit, written again.
CREATE FUNCTION ta_busqueda_tarifas_rehacer(ids bigint[]) RETURNS void LANGUAGE sql AS $$
    DELETE FROM ta_busqueda_tarifas WHERE id = ANY (ids);
    INSERT INTO ta_busqueda_tarifas (id, texto)
        SELECT t.id, t.texto FROM ta_busqueda_tarifas_texto t WHERE t.id = ANY (ids);
$$;

CREATE FUNCTION ta_busqueda_tarifas_lista() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    anterior text := CASE WHEN TG_OP <> 'INSERT' THEN OLD.idtarea::text END;
    nueva text := CASE WHEN TG_OP <> 'DELETE' THEN NEW.idtarea::text END;
BEGIN
    PERFORM ta_busqueda_tarifas_rehacer(ARRAY(
        SELECT p.id FROM portezonaenco p
         WHERE vq_clave(p.idtarea) IN (vq_clave(anterior), vq_clave(nueva))));
    RETURN NULL;
END
$$;

CREATE FUNCTION ta_busqueda_tarifas_unidad() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    anterior text := CASE WHEN TG_OP <> 'INSERT' THEN OLD.codigo::text END;
    nueva text := CASE WHEN TG_OP <> 'DELETE' THEN NEW.codigo::text END;
BEGIN
    PERFORM ta_busqueda_tarifas_rehacer(ARRAY(
        SELECT p.id FROM portezonaenco p
         WHERE vq_clave(p.idunegorigen) IN (vq_clave(anterior), vq_clave(nueva))
            OR vq_clave(p.idunegdestino) IN (vq_clave(anterior), vq_clave(nueva))));
    RETURN NULL;
END
$$;

CREATE TRIGGER ta_busqueda_tarifas_lista_alta AFTER INSERT OR DELETE ON v_ta_tareas
    FOR EACH ROW EXECUTE FUNCTION ta_busqueda_tarifas_lista();
CREATE TRIGGER ta_busqueda_tarifas_lista_cambio AFTER UPDATE ON v_ta_tareas
    FOR EACH ROW
    WHEN (OLD.idtarea::text IS DISTINCT FROM NEW.idtarea::text
          OR OLD.descripcion::text IS DISTINCT FROM NEW.descripcion::text)
    EXECUTE FUNCTION ta_busqueda_tarifas_lista();
CREATE TRIGGER ta_busqueda_tarifas_unidad_alta AFTER INSERT OR DELETE ON v_ta_unidadnegocio
    FOR EACH ROW EXECUTE FUNCTION ta_busqueda_tarifas_unidad();
CREATE TRIGGER ta_busqueda_tarifas_unidad_cambio AFTER UPDATE ON v_ta_unidadnegocio
    FOR EACH ROW
    WHEN (OLD.codigo::text IS DISTINCT FROM NEW.codigo::text
          OR OLD.descripcion::text IS DISTINCT FROM NEW.descripcion::text)
    EXECUTE FUNCTION ta_busqueda_tarifas_unidad();
