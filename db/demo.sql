-- Demonstration data of the main database, the same text for SQLite and PostgreSQL.
-- Codes are stored as the family stores them: 4 characters, numbers aligned to the right.
-- No password is stored anywhere.

-- Business units.
INSERT INTO v_ta_unidadnegocio (Codigo, Descripcion) VALUES
    ('   1', 'BUENOS AIRES - CASA CENTRAL'),
    ('   2', 'ROSARIO'),
    ('   3', 'CÓRDOBA'),
    ('   4', 'MENDOZA'),
    ('   5', 'MAR DEL PLATA'),
    ('   6', 'LA PLATA'),
    ('   7', 'SANTA FE'),
    ('   8', 'SAN MIGUEL DE TUCUMÁN'),
    ('   9', 'SALTA'),
    ('  10', 'NEUQUÉN'),
    ('  11', 'BAHÍA BLANCA'),
    ('  12', 'AÑATUYA'),
    ('  13', 'MADRID'),
    ('  14', 'SEVILLA'),
    ('  15', 'VALENCIA'),
    ('  16', 'ZARAGOZA');

-- Accounts: headings (TITULO 1) and posting accounts (TITULO 0).
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES
    ('1', 'ACTIVO', 1),
    ('1.1', 'DISPONIBILIDADES', 1),
    ('1.1.01', 'CAJA', 0),
    ('2', 'PASIVO', 1),
    ('2.1', 'DEUDAS FISCALES', 1),
    ('2.1.01', 'IVA DÉBITO FISCAL', 0),
    ('4', 'INGRESOS', 1),
    ('4.1', 'VENTAS DE SERVICIOS', 1),
    ('4.1.01', 'FLETES Y ENCOMIENDAS', 0),
    ('4.1.02', 'SEGUROS SOBRE VALOR DECLARADO', 0),
    ('4.1.03', 'COMISIONES POR CONTRA REEMBOLSO', 0),
    ('4.1.04', 'CUSTODIA DE VALORES', 0);

-- Services (tariff lists). '   9' belongs to another module (not enabled for sales).
INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, TasaIVA, CuentaContable, ComisionPorc,
        ComisionImporte, ComisionPorcDest, ComisionImporteDest, ModificaValor, Exento,
        PideDatosAdic, HabilitarPara, ADomicilio, RetDomicilio, PorUd, HorasEstimadas, SEGUNDOS,
        PIDEFHPRESENTACION, PIDEFHEMISION, PIDENROEXP, PIDEFHENTREGA) VALUES
    ('   1', 'ENCOMIENDAS POR KILO', 21, '4.1.01', 10, 0, 5, 0, FALSE, FALSE, FALSE, 'VT', 0, 0, 1, 60, 0, 0, 0, 0, 0),
    ('   2', 'CARGAS POR METRO CÚBICO', 21, '4.1.01', 8, 0, 4, 0, TRUE, FALSE, FALSE, 'VT', 0, 0, 1, 60, 0, 0, 0, 0, 0),
    ('   3', 'BULTOS', 21, '4.1.01', 0, 150, 0, 100, FALSE, FALSE, FALSE, 'VT', 0, 0, 0, 60, 0, 0, 0, 0, 0),
    ('   4', 'SEGURO POR VALOR DECLARADO', 0, '4.1.02', 0, 0, 0, 0, FALSE, TRUE, FALSE, 'VT', 0, 0, 1, 60, 0, 0, 0, 0, 0),
    ('   5', 'FLETE POR KILÓMETRO', 21, '4.1.01', 0, 0, 0, 0, TRUE, FALSE, TRUE, 'VT', 0, 0, 1, 60, 0, 0, 0, 0, 0),
    ('   6', 'CONTRA REEMBOLSO', 21, '4.1.03', 0, 0, 0, 0, FALSE, FALSE, FALSE, 'VT', 0, 0, 0, 60, 0, 0, 0, 0, 0),
    ('   7', 'BULTOS A DOMICILIO', 10.5, '4.1.01', 5, 0, 5, 0, FALSE, FALSE, FALSE, 'VT', 1, 1, 0, 60, 0, 0, 0, 0, 0),
    ('   8', 'ENCOMIENDAS DESDE CÓRDOBA', 21, NULL, 0, 0, 0, 0, FALSE, FALSE, FALSE, 'VT', 0, 1, 1, 60, 0, 0, 0, 0, 0),
    ('   9', 'CUSTODIA DE VALORES', 21, '4.1.04', 0, 0, 0, 0, FALSE, FALSE, FALSE, 'CT', 0, 0, 0, 60, 0, 0, 0, 0, 0);

-- Tariff bands: every list covers every business unit as destination. The amounts grow with
-- the destination's number. An "A" row carries Banda (flat amount), a "V" row Valor (unit price).
-- ('column1' .. 'column3' are the column names both engines give to a VALUES list.)

-- '   1' kilograms from Buenos Aires: three A rows and a V row.
INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, IdUnegDestino, Cantidad, Banda, Valor)
    SELECT '   1', 'KG', '   1', u.Codigo, b.column1,
           CASE WHEN b.column2 > 0 THEN b.column2 + 50 * CAST(u.Codigo AS INTEGER) ELSE 0 END,
           b.column3 * CAST(u.Codigo AS INTEGER)
      FROM v_ta_unidadnegocio u
     CROSS JOIN (VALUES (5, 1200, 0), (10, 1800, 0), (25, 3100, 0), (100, 0, 95)) AS b;

-- '   2' cubic metres from Rosario: V rows.
INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, IdUnegDestino, Cantidad, Banda, Valor)
    SELECT '   2', 'M3', '   2', u.Codigo, b.column1, 0, b.column2 + 10 * CAST(u.Codigo AS INTEGER)
      FROM v_ta_unidadnegocio u
     CROSS JOIN (VALUES (1, 9500), (5, 8700), (20, 7900)) AS b;

-- '   3' parcels from Córdoba: A rows.
INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, IdUnegDestino, Cantidad, Banda, Valor)
    SELECT '   3', 'BL', '   3', u.Codigo, b.column1, b.column2 + 100 * CAST(u.Codigo AS INTEGER), 0
      FROM v_ta_unidadnegocio u
     CROSS JOIN (VALUES (1, 2500), (3, 6900), (10, 21000)) AS b;

-- '   4' declared value from every origin ('****'): one V row (a rate per unit of value).
INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, IdUnegDestino, Cantidad, Banda, Valor)
    SELECT '   4', 'VD', '****', u.Codigo, 999999, 0, 0.0125
      FROM v_ta_unidadnegocio u;

-- '   5' kilometres from Buenos Aires: V rows.
INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, IdUnegDestino, Cantidad, Banda, Valor)
    SELECT '   5', 'KM', '   1', u.Codigo, b.column1, 0, b.column2
      FROM v_ta_unidadnegocio u
     CROSS JOIN (VALUES (100, 320.5), (500, 290.25), (2000, 260)) AS b;

-- '   6' cash on delivery from Buenos Aires: an A row and a V row.
INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, IdUnegDestino, Cantidad, Banda, Valor)
    SELECT '   6', 'CR', '   1', u.Codigo, b.column1, b.column2, b.column3
      FROM v_ta_unidadnegocio u
     CROSS JOIN (VALUES (10000, 1500, 0), (500000, 0, 0.03)) AS b;

-- '   7' parcels delivered to the door from Mar del Plata: A rows.
INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, IdUnegDestino, Cantidad, Banda, Valor)
    SELECT '   7', 'OT', '   5', u.Codigo, b.column1, b.column2 + 75 * CAST(u.Codigo AS INTEGER), 0
      FROM v_ta_unidadnegocio u
     CROSS JOIN (VALUES (1, 3200), (2, 5900)) AS b;

-- '   8' kilograms from Córdoba: A rows and a V row.
INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, IdUnegDestino, Cantidad, Banda, Valor)
    SELECT '   8', 'KG', '   3', u.Codigo, b.column1,
           CASE WHEN b.column2 > 0 THEN b.column2 + 40 * CAST(u.Codigo AS INTEGER) ELSE 0 END,
           b.column3
      FROM v_ta_unidadnegocio u
     CROSS JOIN (VALUES (10, 1500, 0), (30, 2900, 0), (200, 0, 88.5)) AS b;

-- '   9' (another module's service) kilograms from Buenos Aires.
INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, IdUnegDestino, Cantidad, Banda, Valor)
    SELECT '   9', 'KG', '   1', u.Codigo, 50, 4000, 0
      FROM v_ta_unidadnegocio u;

-- Users: an administrator, a plain user with a business unit and one without.
INSERT INTO ta_usuarios (Nombre, UNegocio, Administrador, verproforma, GRUPO) VALUES
    ('ADMIN', '   1', 1, TRUE, 'ADMINISTRACION'),
    ('ANA', '   3', 0, FALSE, 'VENTAS'),
    ('PEDRO', NULL, 0, FALSE, 'VENTAS');

-- Configuration keys.
INSERT INTO TA_CONFIGURACION (Clave, Valor, ValorAux, Grupo, PoliticaNegocio) VALUES
    ('EMPRESA', 'TRANSPORTES DEL SUR S.A.', NULL, 'EMPRESA', FALSE),
    ('PIVA', '21', NULL, 'IVA', TRUE),
    ('PIVAREC', '10.5', NULL, 'IVA', TRUE),
    ('PIVADIF', '27', NULL, 'IVA', TRUE),
    ('CONDIVAEMPRESA', '1', NULL, 'IVA', TRUE),
    ('THEME', '1', NULL, 'APARIENCIA', FALSE),
    ('TOP_DEFAULT', '1000', NULL, 'CONSULTAS', FALSE),
    ('USACONSULTALIKE', 'SI', NULL, 'CONSULTAS', FALSE),
    ('SS_CONFIDENCIALIDAD', 'NO', NULL, 'SEGURIDAD', TRUE);

-- Menu entries and rights (the rights name the entry in another case, as sites often do).
INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES
    ('TARIFAS', 'TARIFAS', 'Carga de Tarifas'),
    ('CONSULTAS', 'RI000DE CONSULTAS', 'Consultas Generales');
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES
    ('ADMIN', 'Tarifas'),
    ('ADMIN', 'consultas'),
    ('ANA', 'CONSULTAS');

-- Cash boxes.
INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('   1', 'CAJA 1');

-- Form template of the tariff editor: defaults for a new list (shared by every user).
INSERT INTO TA_CONFIG_FORM (FORMULARIO, USUARIO, TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, VALOR) VALUES
    ('FrmTarifas@FrmTarifas@', '', 'TextBox', 'txtFields', 'Text', 'TasaIVA', '21'),
    ('FrmTarifas@FrmTarifas@', '', 'TextBox', 'txtFields', 'Text', 'ComisionPorc', '5');

-- Points of sale: none is active on the local network. vqdemo adds two local ones (SQLite files
-- next to the main database); here one is closed (BAJA = 1) and one is reached over the internet.
INSERT INTO V_TA_TPV (CODIGO, Descripcion, INTERNET, BAJA, Server, Dbname, Usuario, Password,
        OL_ExceptoArticulos, OL_ExceptoPrecios, OL_ExceptoCuentas, OL_ExceptoTablas, CONECTADO,
        ULTIMA_DETECCION) VALUES
    ('   1', 'SUCURSAL ROSARIO (CERRADA)', 0, 1, 'rosario', 'VQ_ROSARIO', 'VQ_ROSARIO', NULL,
        FALSE, FALSE, FALSE, FALSE, 0, NULL),
    ('   2', 'PUNTO DE VENTA WEB', 1, 0, 'web', 'VQ_WEB', 'VQ_WEB', NULL,
        FALSE, TRUE, FALSE, FALSE, 0, NULL);

-- Minimal rows of the confidential tables.
INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion) VALUES ('   1', 'DEPÓSITO CENTRAL');
INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('01', 'EMBALAJES');
