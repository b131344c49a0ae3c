-- Price history of the tariff lists (SQLite): tables of this program only, never read by the
-- family's other programs. Loaded after esquema.sql for a new database, and by the program's own
-- schema update on a database that lacks them.
--
-- One row of TA_HISTORIAL_LISTAS per version of a list that a change replaced: the list as it
-- was stored just before the change (header columns; Existia 0 when there was no list under the
-- code), what replaced it (Accion: GRABAR, BORRAR, DUPLICAR, RESTAURAR, PROGRAMADA, AUMENTO),
-- when (Momento, the workstation's date and time as 'yyyy-mm-dd hh:mm:ss'), who and where.
-- The version was in force until Momento. Bandas, BandasCambiadas, CambioPromedio and
-- CambioMayor summarise the change (percentages; Null when there is nothing to compare).
CREATE TABLE TA_HISTORIAL_LISTAS (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    IdTarea VARCHAR(4) NOT NULL COLLATE VQ CHECK (vq_ancho(IdTarea, 4)),
    Accion VARCHAR(10) NOT NULL COLLATE VQ CHECK (vq_ancho(Accion, 10)),
    Momento VARCHAR(19) NOT NULL,
    Usuario VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Usuario, 50)),
    Maquina VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Maquina, 50)),
    Existia INTEGER DEFAULT 0,
    Bandas INTEGER DEFAULT 0,
    BandasCambiadas INTEGER DEFAULT 0,
    CambioPromedio NUMERIC(19,4),
    CambioMayor NUMERIC(19,4),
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
CREATE INDEX TA_HISTORIAL_LISTAS_TAREA ON TA_HISTORIAL_LISTAS (IdTarea, Id);

-- The bands of each recorded version.
CREATE TABLE TA_HISTORIAL_BANDAS (
    IdVersion INTEGER NOT NULL,
    UnidadMedida VARCHAR(4) COLLATE VQ CHECK (vq_ancho(UnidadMedida, 4)),
    IdUnegOrigen VARCHAR(4) COLLATE VQ CHECK (vq_ancho(IdUnegOrigen, 4)),
    IdUnegDestino VARCHAR(4) NOT NULL COLLATE VQ CHECK (vq_ancho(IdUnegDestino, 4)),
    Cantidad NUMERIC(18,4) NOT NULL,
    Banda NUMERIC(19,4) DEFAULT 0,
    Valor NUMERIC(19,4) DEFAULT 0
);
CREATE INDEX TA_HISTORIAL_BANDAS_VERSION ON TA_HISTORIAL_BANDAS (IdVersion, IdUnegDestino);

-- Scheduled versions: a list prepared ahead, put in force at its Vigencia (the workstation's date
-- and time as 'yyyy-mm-dd hh:mm:ss') by the first session that finds it due. Estado is PENDIENTE
-- until then, APLICADA once in force (Cambio: when), CANCELADA when a clerk cancelled it (or
-- replaced it with an edited one). Momento, Usuario and Maquina tell who scheduled it, when and
-- where; the header columns and the bands are the list as it will be.
CREATE TABLE TA_HISTORIAL_PROGRAMADAS (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    IdTarea VARCHAR(4) NOT NULL COLLATE VQ CHECK (vq_ancho(IdTarea, 4)),
    Vigencia VARCHAR(19) NOT NULL,
    Estado VARCHAR(10) NOT NULL COLLATE VQ CHECK (vq_ancho(Estado, 10)),
    Momento VARCHAR(19) NOT NULL,
    Usuario VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Usuario, 50)),
    Maquina VARCHAR(50) COLLATE VQ CHECK (vq_ancho(Maquina, 50)),
    Cambio VARCHAR(19),
    Bandas INTEGER DEFAULT 0,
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
CREATE INDEX TA_HISTORIAL_PROG_TAREA ON TA_HISTORIAL_PROGRAMADAS (IdTarea, Id);
CREATE INDEX TA_HISTORIAL_PROG_ESTADO ON TA_HISTORIAL_PROGRAMADAS (Estado, Vigencia);

-- The bands of each scheduled version.
CREATE TABLE TA_HISTORIAL_PROG_BANDAS (
    IdProgramada INTEGER NOT NULL,
    UnidadMedida VARCHAR(4) COLLATE VQ CHECK (vq_ancho(UnidadMedida, 4)),
    IdUnegOrigen VARCHAR(4) COLLATE VQ CHECK (vq_ancho(IdUnegOrigen, 4)),
    IdUnegDestino VARCHAR(4) NOT NULL COLLATE VQ CHECK (vq_ancho(IdUnegDestino, 4)),
    Cantidad NUMERIC(18,4) NOT NULL,
    Banda NUMERIC(19,4) DEFAULT 0,
    Valor NUMERIC(19,4) DEFAULT 0
);
CREATE INDEX TA_HISTORIAL_PROG_BANDAS_PROG ON TA_HISTORIAL_PROG_BANDAS (IdProgramada, IdUnegDestino);
