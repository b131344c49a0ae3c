-- Text that compares as on the family's SQL Server (default collation): "=" and the other
-- comparisons ignore case and trailing blanks; LIKE ignores case (and trailing blanks of the
-- compared value). Every database of the family on PostgreSQL (main and statistics) loads this
-- file before its tables.
--
-- How it works:
--  * Text columns are of type citext, installed in the schema vqext. That schema is deliberately
--    NOT in the search path, so its operators are never picked by name.
--  * The operators = <> < <= > >= and the LIKE family for citext are defined here, in public.
--    A column compared with a quoted literal, with a parameter or with another citext column
--    finds them as exact matches. Each one is a one-line SQL function that the planner inlines
--    into a comparison of vq_clave(a) with vq_clave(b), where vq_clave is lower(rtrim(text)).
--  * Keys are backed by unique expression indexes on vq_clave(column): the planner matches the
--    inlined comparison against them, so WHERE idtarea = '  12' is an index scan, and two keys
--    that differ only in case or trailing blanks are duplicates.
--  * ORDER BY, GROUP BY and DISTINCT use citext's own operator class (C code, case-insensitive;
--    trailing blanks still count there).

CREATE SCHEMA IF NOT EXISTS vqext;
GRANT USAGE ON SCHEMA vqext TO PUBLIC;
CREATE EXTENSION IF NOT EXISTS citext SCHEMA vqext;

-- The comparison key of a text: lower case, without trailing blanks.
CREATE FUNCTION public.vq_clave(text) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.lower(pg_catalog.rtrim($1)) $$;
CREATE FUNCTION public.vq_clave(vqext.citext) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.lower(pg_catalog.rtrim($1::text)) $$;

-- Comparison operators for (citext, citext), (citext, text) and (text, citext).
DO $do$
DECLARE
    op record;
    tipos record;
BEGIN
    FOR op IN SELECT * FROM (VALUES
            ('vq_igual',       '=',  '=',  '<>', 'eqsel',       'eqjoinsel'),
            ('vq_distinto',    '<>', '<>', '=',  'neqsel',      'neqjoinsel'),
            ('vq_menor',       '<',  '>',  '>=', 'scalarltsel', 'scalarltjoinsel'),
            ('vq_menor_igual', '<=', '>=', '>',  'scalarlesel', 'scalarlejoinsel'),
            ('vq_mayor',       '>',  '<',  '<=', 'scalargtsel', 'scalargtjoinsel'),
            ('vq_mayor_igual', '>=', '<=', '<',  'scalargesel', 'scalargejoinsel'))
            AS t(funcion, simbolo, conmutador, negador, restriccion, union_)
    LOOP
        FOR tipos IN SELECT * FROM (VALUES
                ('vqext.citext', 'vqext.citext'),
                ('vqext.citext', 'text'),
                ('text', 'vqext.citext')) AS t(izq, der)
        LOOP
            EXECUTE format(
                'CREATE FUNCTION public.%s(%s, %s) RETURNS boolean '
                'LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS %L',
                op.funcion, tipos.izq, tipos.der,
                format('SELECT public.vq_clave($1) OPERATOR(pg_catalog.%s) public.vq_clave($2)',
                       op.simbolo));
            EXECUTE format(
                'CREATE OPERATOR public.%s (LEFTARG = %s, RIGHTARG = %s, FUNCTION = public.%s, '
                'COMMUTATOR = OPERATOR(public.%s), NEGATOR = OPERATOR(public.%s), '
                'RESTRICT = %s, JOIN = %s)',
                op.simbolo, tipos.izq, tipos.der, op.funcion, op.conmutador, op.negador,
                op.restriccion, op.union_);
        END LOOP;
    END LOOP;
END
$do$;

-- LIKE, NOT LIKE, ILIKE and NOT ILIKE ignore case; trailing blanks of the compared value are
-- ignored (as SQL Server does), those of the pattern count. "\" is the escape character unless
-- the statement gives another one with ESCAPE.
CREATE FUNCTION public.vq_como(vqext.citext, vqext.citext) RETURNS boolean
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT vqext.texticlike($1, $2)
              OR vqext.texticlike(pg_catalog.rtrim($1::text)::vqext.citext, $2) $$;
CREATE FUNCTION public.vq_como(vqext.citext, text) RETURNS boolean
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT vqext.texticlike($1, $2)
              OR vqext.texticlike(pg_catalog.rtrim($1::text)::vqext.citext, $2) $$;
CREATE FUNCTION public.vq_no_como(vqext.citext, vqext.citext) RETURNS boolean
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT NOT (vqext.texticlike($1, $2)
              OR vqext.texticlike(pg_catalog.rtrim($1::text)::vqext.citext, $2)) $$;
CREATE FUNCTION public.vq_no_como(vqext.citext, text) RETURNS boolean
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT NOT (vqext.texticlike($1, $2)
              OR vqext.texticlike(pg_catalog.rtrim($1::text)::vqext.citext, $2)) $$;

DO $do$
DECLARE
    op record;
    der text;
BEGIN
    FOR op IN SELECT * FROM (VALUES
            ('~~',   'vq_como',    '!~~',  'iclikesel',  'iclikejoinsel'),
            ('~~*',  'vq_como',    '!~~*', 'iclikesel',  'iclikejoinsel'),
            ('!~~',  'vq_no_como', '~~',   'icnlikesel', 'icnlikejoinsel'),
            ('!~~*', 'vq_no_como', '~~*',  'icnlikesel', 'icnlikejoinsel'))
            AS t(simbolo, funcion, negador, restriccion, union_)
    LOOP
        FOREACH der IN ARRAY ARRAY['vqext.citext', 'text'] LOOP
            EXECUTE format(
                'CREATE OPERATOR public.%s (LEFTARG = vqext.citext, RIGHTARG = %s, '
                'FUNCTION = public.%s, NEGATOR = OPERATOR(public.%s), RESTRICT = %s, JOIN = %s)',
                op.simbolo, der, op.funcion, op.negador, op.restriccion, op.union_);
        END LOOP;
    END LOOP;
END
$do$;

-- Functions that keep the comparison rules on their result (SQL Server keeps the collation
-- through them): LTRIM(RTRIM(col)) = 'x' still ignores case. (The SQL syntax forms
-- TRIM(...) and SUBSTRING(x FROM i FOR n) always call pg_catalog and return text.)
CREATE FUNCTION public.ltrim(vqext.citext) RETURNS vqext.citext
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.ltrim($1::text)::vqext.citext $$;
CREATE FUNCTION public.rtrim(vqext.citext) RETURNS vqext.citext
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.rtrim($1::text)::vqext.citext $$;
CREATE FUNCTION public.btrim(vqext.citext) RETURNS vqext.citext
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.btrim($1::text)::vqext.citext $$;
CREATE FUNCTION public.upper(vqext.citext) RETURNS vqext.citext
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.upper($1::text)::vqext.citext $$;
CREATE FUNCTION public.lower(vqext.citext) RETURNS vqext.citext
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.lower($1::text)::vqext.citext $$;
CREATE FUNCTION public.left(vqext.citext, integer) RETURNS vqext.citext
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.left($1::text, $2)::vqext.citext $$;
CREATE FUNCTION public.right(vqext.citext, integer) RETURNS vqext.citext
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.right($1::text, $2)::vqext.citext $$;
CREATE FUNCTION public.substring(vqext.citext, integer) RETURNS vqext.citext
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.substr($1::text, $2)::vqext.citext $$;
CREATE FUNCTION public.substring(vqext.citext, integer, integer) RETURNS vqext.citext
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.substr($1::text, $2, $3)::vqext.citext $$;
CREATE FUNCTION public.substr(vqext.citext, integer) RETURNS vqext.citext
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.substr($1::text, $2)::vqext.citext $$;
CREATE FUNCTION public.substr(vqext.citext, integer, integer) RETURNS vqext.citext
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.substr($1::text, $2, $3)::vqext.citext $$;
-- CHARINDEX ignores case on SQL Server: strpos does too on citext.
CREATE FUNCTION public.strpos(vqext.citext, vqext.citext) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT vqext.strpos($1, $2) $$;
CREATE FUNCTION public.strpos(vqext.citext, text) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT vqext.strpos($1, $2::vqext.citext) $$;

-- CAST(x AS NVARCHAR) gives text that compares like the columns (the translation of
-- CONVERT(NVARCHAR, x) followed by LIKE).
CREATE DOMAIN public.nvarchar AS vqext.citext;

-- Text columns of a given width, as the family's varchar(n): a value longer than n (trailing
-- blanks apart) is refused with SQL state 22001, as PostgreSQL's own varchar(n) does. The width
-- is in the type name (vq_texto4 is 4 characters); the view vq_anchos lists it per column.
CREATE FUNCTION public.vq_truncado(ancho integer) RETURNS boolean
    LANGUAGE plpgsql VOLATILE
    AS $$
BEGIN
    RAISE EXCEPTION 'value too long for type character varying(%)', ancho
        USING ERRCODE = 'string_data_right_truncation';
END
$$;

DO $do$
DECLARE
    ancho integer;
BEGIN
    FOREACH ancho IN ARRAY ARRAY[2, 4, 10, 20, 25, 30, 50, 100, 150, 250] LOOP
        EXECUTE format(
            'CREATE DOMAIN public.vq_texto%s AS vqext.citext CHECK (VALUE IS NULL '
            'OR pg_catalog.char_length(pg_catalog.rtrim(VALUE::text)) <= %s '
            'OR public.vq_truncado(%s))', ancho, ancho, ancho);
    END LOOP;
END
$do$;
-- Text without a width limit.
CREATE DOMAIN public.vq_texto AS vqext.citext;

-- Width of every text column of the database's tables and views (NULL: no limit).
CREATE VIEW public.vq_anchos AS
    SELECT c.relname::text AS tabla, a.attname::text AS columna,
           substring(t.typname::text FROM '^vq_texto([0-9]+)$')::integer AS ancho
      FROM pg_catalog.pg_attribute a
      JOIN pg_catalog.pg_class c ON c.oid = a.attrelid
      JOIN pg_catalog.pg_type t ON t.oid = a.atttypid
     WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'v')
       AND a.attnum > 0 AND NOT a.attisdropped
       AND (t.typname ~ '^vq_texto[0-9]*$' OR t.typname IN ('citext', 'nvarchar'));
