-- Tables and views of the family's main database that this program reads and writes (SQLite).
--
-- The connection must have the functions of FuncionesSqlite registered before this file runs
-- and before any statement touches these tables: every text column uses the collation VQ
-- (case ignored, trailing blanks ignored, as on the family's SQL Server) and checks its width
-- with vq_ancho(value, width), which refuses a longer value with SQLITE_TOOBIG.
-- Key indexes carry the column's collation, so keys that differ only in case or trailing
-- blanks are duplicates.

-- Services: the header of each tariff list.
CREATE TABLE V_TA_TAREAS (
    IdTarea VARCHAR(4) NOT NULL COLLATE VQ PRIMARY KEY CHECK (vq_ancho(IdTarea, 4)),
    Descripcion VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Descripcion, 50)),
    TasaIVA NUMERIC(19,4),
    CuentaContable VARCHAR(20) COLLATE VQ CHECK (vq_ancho(CuentaContable, 20)),
    ComisionPorc NUMERIC(19,4),
    ComisionImporte NUMERIC(19,4),
    ComisionPorcDest NUMERIC(19,4),
    ComisionImporteDest NUMERIC(19,4),
    ModificaValor BOOLEAN DEFAULT FALSE,
    Exento BOOLEAN DEFAULT FALSE,
    PideDatosAdic BOOLEAN DEFAULT FALSE,
    HabilitarPara VARCHAR(10) COLLATE VQ CHECK (vq_ancho(HabilitarPara, 10)),
    ADomicilio INTEGER DEFAULT 0,
    RetDomicilio INTEGER DEFAULT 0,
    PorUd INTEGER DEFAULT 0,
    HorasEstimadas INTEGER DEFAULT 0,
    SEGUNDOS INTEGER DEFAULT 0,
    PIDEFHPRESENTACION INTEGER DEFAULT 0,
    PIDEFHEMISION INTEGER DEFAULT 0,
    PIDENROEXP INTEGER DEFAULT 0,
    PIDEFHENTREGA INTEGER DEFAULT 0
);

-- Tariff bands: one row per list, destination and quantity threshold. The unique index serves
-- every search by IdTarea (its first column); PORTEZONAENCO_ORDEN gives the data sheet's order
-- (IDTAREA, CODIGO_ORIGEN, CODIGO_DESTINO, CANTIDAD_HASTA) without sorting the whole table.
CREATE TABLE PORTEZONAENCO (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IdTarea VARCHAR(4) NOT NULL COLLATE VQ CHECK (vq_ancho(IdTarea, 4)),
    UnidadMedida VARCHAR(4) COLLATE VQ CHECK (vq_ancho(UnidadMedida, 4)),
    IdUnegOrigen VARCHAR(4) COLLATE VQ CHECK (vq_ancho(IdUnegOrigen, 4)),
    IdUnegDestino VARCHAR(4) NOT NULL COLLATE VQ CHECK (vq_ancho(IdUnegDestino, 4)),
    Cantidad NUMERIC(18,4) NOT NULL,
    Banda NUMERIC(19,4) DEFAULT 0,
    Valor NUMERIC(19,4) DEFAULT 0
);
CREATE UNIQUE INDEX PORTEZONAENCO_BANDA ON PORTEZONAENCO (IdTarea, IdUnegDestino, Cantidad);
CREATE INDEX PORTEZONAENCO_ORDEN
    ON PORTEZONAENCO (IdTarea, IdUnegOrigen, IdUnegDestino, Cantidad);

-- Business units.
CREATE TABLE v_ta_unidadnegocio (
    Codigo VARCHAR(4) NOT NULL COLLATE VQ PRIMARY KEY CHECK (vq_ancho(Codigo, 4)),
    Descripcion VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Descripcion, 50))
);

-- The flattened band view of the data sheet and the report. ID (the band's own key) is the
-- paging key; ORIGEN reads TODOS for the origin '****'.
CREATE VIEW VT_TARIFASENCO AS
    SELECT p.ID AS ID,
           p.IdTarea AS IDTAREA,
           t.Descripcion AS DESCRIPCION,
           p.UnidadMedida AS UNIDAD,
           p.IdUnegOrigen AS CODIGO_ORIGEN,
           (CASE WHEN p.IdUnegOrigen = '****' THEN 'TODOS' ELSE o.Descripcion END) COLLATE VQ
               AS ORIGEN,
           p.IdUnegDestino AS CODIGO_DESTINO,
           d.Descripcion AS DESTINO,
           p.Cantidad AS CANTIDAD_HASTA,
           p.Banda AS BANDA,
           p.Valor AS VALOR
      FROM PORTEZONAENCO p
      LEFT JOIN V_TA_TAREAS t ON t.IdTarea = p.IdTarea
      LEFT JOIN v_ta_unidadnegocio o ON o.Codigo = p.IdUnegOrigen
      LEFT JOIN v_ta_unidadnegocio d ON d.Codigo = p.IdUnegDestino;

-- Users of the family (no passwords here: the server's logins are the passwords).
CREATE TABLE ta_usuarios (
    Nombre VARCHAR(50) NOT NULL COLLATE VQ PRIMARY KEY CHECK (vq_ancho(Nombre, 50)),
    UNegocio VARCHAR(4) COLLATE VQ CHECK (vq_ancho(UNegocio, 4)),
    Administrador INTEGER DEFAULT 0,
    verproforma BOOLEAN DEFAULT FALSE,
    GRUPO VARCHAR(50) COLLATE VQ CHECK (vq_ancho(GRUPO, 50))
);

-- Chart of accounts: TITULO not 0 marks a heading, 0 a posting account.
CREATE TABLE MA_CUENTAS (
    CODIGO VARCHAR(20) NOT NULL COLLATE VQ PRIMARY KEY CHECK (vq_ancho(CODIGO, 20)),
    DESCRIPCION VARCHAR(100) COLLATE VQ CHECK (vq_ancho(DESCRIPCION, 100)),
    TITULO INTEGER DEFAULT 0
);

-- Configuration keys.
CREATE TABLE TA_CONFIGURACION (
    Clave VARCHAR(50) NOT NULL COLLATE VQ PRIMARY KEY CHECK (vq_ancho(Clave, 50)),
    Valor VARCHAR(250) COLLATE VQ CHECK (vq_ancho(Valor, 250)),
    ValorAux TEXT COLLATE VQ,
    Grupo VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Grupo, 50)),
    PoliticaNegocio BOOLEAN DEFAULT FALSE
);

-- Rights: menu entries granted to users.
CREATE TABLE TA_TAREAS (
    USUARIO VARCHAR(50) NOT NULL COLLATE VQ CHECK (vq_ancho(USUARIO, 50)),
    TAREA VARCHAR(50) NOT NULL COLLATE VQ CHECK (vq_ancho(TAREA, 50)),
    PRIMARY KEY (USUARIO, TAREA)
);

CREATE TABLE TA_MENU (
    Clave VARCHAR(50) NOT NULL COLLATE VQ PRIMARY KEY CHECK (vq_ancho(Clave, 50)),
    Proceso VARCHAR(250) COLLATE VQ CHECK (vq_ancho(Proceso, 250)),
    Nombre VARCHAR(100) COLLATE VQ CHECK (vq_ancho(Nombre, 100))
);

-- One row per program start. Ingreso holds the date and time as the program writes it
-- ("dd/mm/yy hh:mm").
CREATE TABLE Control_Acceso (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Maquina VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Maquina, 50)),
    Usuario VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Usuario, 50)),
    Formulario VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Formulario, 50)),
    Tarea VARCHAR(100) COLLATE VQ CHECK (vq_ancho(Tarea, 100)),
    Ingreso VARCHAR(30) COLLATE VQ CHECK (vq_ancho(Ingreso, 30)),
    NombreUsuario VARCHAR(50) COLLATE VQ CHECK (vq_ancho(NombreUsuario, 50))
);

-- Cash boxes.
CREATE TABLE V_TA_Cajas (
    IdCajas VARCHAR(4) NOT NULL COLLATE VQ PRIMARY KEY CHECK (vq_ancho(IdCajas, 4)),
    Descripcion VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Descripcion, 50))
);

-- Saved layouts and form templates.
CREATE TABLE TA_CONFIG_FORM (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    FORMULARIO VARCHAR(100) COLLATE VQ CHECK (vq_ancho(FORMULARIO, 100)),
    USUARIO VARCHAR(50) COLLATE VQ CHECK (vq_ancho(USUARIO, 50)),
    TIPOOBJETO VARCHAR(50) COLLATE VQ CHECK (vq_ancho(TIPOOBJETO, 50)),
    NOMBRE VARCHAR(50) COLLATE VQ CHECK (vq_ancho(NOMBRE, 50)),
    PROPIEDAD VARCHAR(50) COLLATE VQ CHECK (vq_ancho(PROPIEDAD, 50)),
    DATAFIELD VARCHAR(50) COLLATE VQ CHECK (vq_ancho(DATAFIELD, 50)),
    VALOR TEXT COLLATE VQ
);
CREATE INDEX TA_CONFIG_FORM_CLAVE ON TA_CONFIG_FORM (FORMULARIO, USUARIO, NOMBRE);

-- Report substitutions: NOMBRE is a report name or "computer|user|report name".
CREATE TABLE TA_REPORTES (
    NOMBRE VARCHAR(150) NOT NULL COLLATE VQ PRIMARY KEY CHECK (vq_ancho(NOMBRE, 150)),
    Archivo VARCHAR(250) COLLATE VQ CHECK (vq_ancho(Archivo, 250)),
    Archivo2 VARCHAR(250) COLLATE VQ CHECK (vq_ancho(Archivo2, 250)),
    Archivo3 VARCHAR(250) COLLATE VQ CHECK (vq_ancho(Archivo3, 250)),
    Archivo4 VARCHAR(250) COLLATE VQ CHECK (vq_ancho(Archivo4, 250))
);

-- Failed statements. fecha holds the date and time as the program writes it.
CREATE TABLE AUX_ERR (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Proceso VARCHAR(150) COLLATE VQ CHECK (vq_ancho(Proceso, 150)),
    fecha VARCHAR(30) COLLATE VQ CHECK (vq_ancho(fecha, 30)),
    Error INTEGER,
    Descripcion VARCHAR(250) COLLATE VQ CHECK (vq_ancho(Descripcion, 250)),
    SQL TEXT COLLATE VQ,
    PC VARCHAR(50) COLLATE VQ CHECK (vq_ancho(PC, 50)),
    Usuario VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Usuario, 50))
);

-- Articles reported as missing stock from a lookup.
CREATE TABLE V_MV_FALTANTES (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    FechaHora VARCHAR(30) COLLATE VQ CHECK (vq_ancho(FechaHora, 30)),
    IdArticulo VARCHAR(25) COLLATE VQ CHECK (vq_ancho(IdArticulo, 25)),
    Descripcion VARCHAR(100) COLLATE VQ CHECK (vq_ancho(Descripcion, 100)),
    Usuario VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Usuario, 50))
);

-- Points of sale that receive the master tables. No password is kept for them: they are
-- reached with the database name as login.
CREATE TABLE V_TA_TPV (
    CODIGO VARCHAR(4) NOT NULL COLLATE VQ PRIMARY KEY CHECK (vq_ancho(CODIGO, 4)),
    Descripcion VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Descripcion, 50)),
    INTERNET INTEGER DEFAULT 0,
    BAJA INTEGER DEFAULT 0,
    Server VARCHAR(100) COLLATE VQ CHECK (vq_ancho(Server, 100)),
    Dbname VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Dbname, 50)),
    Usuario VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Usuario, 50)),
    Password VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Password, 50)),
    OL_ExceptoArticulos BOOLEAN DEFAULT FALSE,
    OL_ExceptoPrecios BOOLEAN DEFAULT FALSE,
    OL_ExceptoCuentas BOOLEAN DEFAULT FALSE,
    OL_ExceptoTablas BOOLEAN DEFAULT FALSE,
    CONECTADO INTEGER DEFAULT 0,
    ULTIMA_DETECCION VARCHAR(30) COLLATE VQ CHECK (vq_ancho(ULTIMA_DETECCION, 30))
);

-- Confidential tables and their restricted synonyms (the SS_ views that users who are not
-- administrators read). This program only needs them to exist; the tables are kept minimal and
-- the views show every row.
CREATE TABLE MV_ASIENTOS (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Fecha DATE,
    Cuenta VARCHAR(20) COLLATE VQ CHECK (vq_ancho(Cuenta, 20)),
    Concepto VARCHAR(100) COLLATE VQ CHECK (vq_ancho(Concepto, 100)),
    Debe NUMERIC(19,4) DEFAULT 0,
    Haber NUMERIC(19,4) DEFAULT 0
);
CREATE TABLE V_TA_DEPOSITO (
    IdDeposito VARCHAR(4) NOT NULL COLLATE VQ PRIMARY KEY CHECK (vq_ancho(IdDeposito, 4)),
    Descripcion VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Descripcion, 50))
);
CREATE TABLE V_TA_FAMILIAS (
    IdFamilia VARCHAR(10) NOT NULL COLLATE VQ PRIMARY KEY CHECK (vq_ancho(IdFamilia, 10)),
    Descripcion VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Descripcion, 50))
);
CREATE TABLE AC_CUENTASDIARIO (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Cuenta VARCHAR(20) COLLATE VQ CHECK (vq_ancho(Cuenta, 20)),
    Descripcion VARCHAR(100) COLLATE VQ CHECK (vq_ancho(Descripcion, 100))
);
CREATE TABLE AC_CUENTASDIARIO_CCOSTO (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Cuenta VARCHAR(20) COLLATE VQ CHECK (vq_ancho(Cuenta, 20)),
    CCosto VARCHAR(10) COLLATE VQ CHECK (vq_ancho(CCosto, 10)),
    Porcentaje NUMERIC(19,4) DEFAULT 0
);

CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS;
CREATE VIEW SS_V_TA_DEPOSITO AS SELECT * FROM V_TA_DEPOSITO;
CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS;
CREATE VIEW SS_V_TA_FAMILIAS AS SELECT * FROM V_TA_FAMILIAS;
CREATE VIEW SS_V_TA_CAJAS AS SELECT * FROM V_TA_Cajas;
CREATE VIEW SS_AC_CUENTASDIARIO AS SELECT * FROM AC_CUENTASDIARIO;
CREATE VIEW SS_AC_CUENTAS_DIARIO_CCOSTO AS SELECT * FROM AC_CUENTASDIARIO_CCOSTO;
