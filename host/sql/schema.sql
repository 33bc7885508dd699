-- Schema of the accounting database (Firebird 3, character set UTF8).
--
-- Conventions:
--   * Every key is a text (d_id). New keys come from the host's key generator:
--     unique texts without an apostrophe or a tilde (~), never "*".
--   * Amounts and rates are NUMERIC(18,6): exact decimals.
--   * Flags "S"/"N" and short codes are VARCHAR; only an exact "S" means yes.
--   * Texts that are searched or sorted (names, descriptions) use the UNICODE
--     collation: UPPER maps á é í ó ú ñ ü to Á É Í Ó Ú Ñ Ü and the order is the
--     language's. Keys, codes, NITs, series and numbers use the binary UTF8
--     collation (exact comparison).
--   * A document's company is its monthly period's company (the header does
--     not repeat it).

-- ---------------------------------------------------------------------------
-- Domains
-- ---------------------------------------------------------------------------

-- text key (own key or reference)
CREATE DOMAIN d_id AS VARCHAR(40) CHARACTER SET UTF8 COLLATE UTF8;
-- flag "S"/"N" or usage mode "0"/"1"/"2"
CREATE DOMAIN d_sn AS VARCHAR(1) CHARACTER SET UTF8 COLLATE UTF8;
-- short code of a code table
CREATE DOMAIN d_codigo AS VARCHAR(10) CHARACTER SET UTF8 COLLATE UTF8;
-- money: 6 decimals keep the amounts that the windows compute unrounded (VAT
-- bases, converted lines), so a saved entry reads back as it was checked; 12
-- integer digits are left for sums
CREATE DOMAIN d_importe AS NUMERIC(18, 6);
-- exchange rate, percent, or a quantity kept at full precision
CREATE DOMAIN d_tasa AS NUMERIC(18, 6);
-- sign -1 / 1
CREATE DOMAIN d_signo AS SMALLINT;
-- searched name or short text
CREATE DOMAIN d_nombre AS VARCHAR(250) CHARACTER SET UTF8 COLLATE UNICODE;
-- searched short name or abbreviation
CREATE DOMAIN d_nombre_corto AS VARCHAR(60) CHARACTER SET UTF8 COLLATE UNICODE;
-- description (at least 240 characters)
CREATE DOMAIN d_descripcion AS VARCHAR(255) CHARACTER SET UTF8 COLLATE UNICODE;
-- comment (at least 1023 characters)
CREATE DOMAIN d_comentario AS VARCHAR(1024) CHARACTER SET UTF8 COLLATE UNICODE;
-- NIT, stored in upper case
CREATE DOMAIN d_nit AS VARCHAR(20) CHARACTER SET UTF8 COLLATE UTF8;
-- account code: digits only, without the mask's separators
CREATE DOMAIN d_cuenta AS VARCHAR(20) CHARACTER SET UTF8 COLLATE UTF8;

-- Optional backing for the host's key generator.
CREATE SEQUENCE sec_nuevo_id;

-- ---------------------------------------------------------------------------
-- Currencies (the key is the ISO code that FEL invoices carry: GTQ, USD, ...)
-- ---------------------------------------------------------------------------
CREATE TABLE monedas (
    id_moneda        d_codigo NOT NULL,
    nombre           d_nombre,
    simbolo          VARCHAR(5) COLLATE UTF8,
    CONSTRAINT pk_monedas PRIMARY KEY (id_moneda)
);

-- ---------------------------------------------------------------------------
-- Companies
-- ---------------------------------------------------------------------------
CREATE TABLE empresas (
    id_empresa        d_id NOT NULL,
    nit               d_nit,
    nombre            d_nombre,
    -- "A" active, "I" inactive
    estado            d_sn DEFAULT 'A',
    -- country, "GT" for Guatemala
    pais              VARCHAR(2) DEFAULT 'GT' COLLATE UTF8,
    -- "S" uses branches, "N" does not; null counts as "S"
    usa_sucursales    d_sn,
    -- account mask: "#" is a digit, anything else a separator
    mascara_cuenta    VARCHAR(30) COLLATE UTF8,
    -- number of levels of the chart of accounts
    nivel_cuentas     SMALLINT,
    -- local currency
    idf_moneda_local  d_codigo,
    CONSTRAINT pk_empresas PRIMARY KEY (id_empresa),
    CONSTRAINT fk_empresas_moneda FOREIGN KEY (idf_moneda_local) REFERENCES monedas (id_moneda)
);

-- ---------------------------------------------------------------------------
-- Users, access levels per company and remembered values per user
-- ---------------------------------------------------------------------------
CREATE TABLE usuarios (
    id_usuario   d_id NOT NULL,
    nombre       d_nombre,
    -- "A" active, "I" inactive
    estado       d_sn DEFAULT 'A',
    CONSTRAINT pk_usuarios PRIMARY KEY (id_usuario)
);

CREATE TABLE usuarios_empresas (
    idf_usuario      d_id NOT NULL,
    idf_empresa      d_id NOT NULL,
    -- free text; "2", "3" and "9" may delete documents
    nivel_de_acceso  VARCHAR(20) COLLATE UTF8,
    CONSTRAINT pk_usuarios_empresas PRIMARY KEY (idf_usuario, idf_empresa),
    CONSTRAINT fk_usremp_usuario FOREIGN KEY (idf_usuario) REFERENCES usuarios (id_usuario) ON DELETE CASCADE,
    CONSTRAINT fk_usremp_empresa FOREIGN KEY (idf_empresa) REFERENCES empresas (id_empresa) ON DELETE CASCADE
);

-- values remembered per user; the key "EMPRESA" holds the last company
CREATE TABLE ultimos_valores (
    idf_usuario  d_id NOT NULL,
    clave        VARCHAR(40) NOT NULL COLLATE UTF8,
    valor        VARCHAR(250) COLLATE UTF8,
    CONSTRAINT pk_ultimos_valores PRIMARY KEY (idf_usuario, clave),
    CONSTRAINT fk_ultval_usuario FOREIGN KEY (idf_usuario) REFERENCES usuarios (id_usuario) ON DELETE CASCADE
);

-- ---------------------------------------------------------------------------
-- Fiscal years and monthly periods
-- ---------------------------------------------------------------------------
CREATE TABLE periodos_anuales (
    id_periodo_anual  d_id NOT NULL,
    idf_empresa       d_id NOT NULL,
    ano_fiscal        INTEGER NOT NULL,
    nombre_corto      d_nombre_corto,
    nombre            d_nombre,
    CONSTRAINT pk_periodos_anuales PRIMARY KEY (id_periodo_anual),
    CONSTRAINT uq_periodos_anuales UNIQUE (idf_empresa, ano_fiscal),
    CONSTRAINT fk_peran_empresa FOREIGN KEY (idf_empresa) REFERENCES empresas (id_empresa)
);

CREATE TABLE periodos_mensuales (
    id_periodo_mensual  d_id NOT NULL,
    idf_empresa         d_id NOT NULL,
    idf_periodo_anual   d_id NOT NULL,
    -- month within the fiscal year, 1..12
    correlativo         SMALLINT NOT NULL,
    nombre              d_nombre,
    -- first day of the period's month
    fecha_inicial       DATE NOT NULL,
    -- the one "period open" state: "S" open, any other value closed
    abierto             d_sn DEFAULT 'S',
    -- VAT rate in percent (12 = 12 %)
    tasa_iva            d_tasa,
    CONSTRAINT pk_periodos_mensuales PRIMARY KEY (id_periodo_mensual),
    CONSTRAINT uq_periodos_mensuales UNIQUE (idf_periodo_anual, correlativo),
    CONSTRAINT fk_permen_empresa FOREIGN KEY (idf_empresa) REFERENCES empresas (id_empresa),
    CONSTRAINT fk_permen_anual FOREIGN KEY (idf_periodo_anual) REFERENCES periodos_anuales (id_periodo_anual)
);

CREATE INDEX ix_permen_empresa_fecha ON periodos_mensuales (idf_empresa, fecha_inicial);

CREATE TABLE notas_mensuales (
    id_nota       d_id NOT NULL,
    id_empresa    d_id NOT NULL,
    nombre_corto  d_nombre_corto,
    nombre        d_nombre,
    CONSTRAINT pk_notas_mensuales PRIMARY KEY (id_nota),
    CONSTRAINT fk_notas_empresa FOREIGN KEY (id_empresa) REFERENCES empresas (id_empresa)
);

-- ---------------------------------------------------------------------------
-- Chart of accounts and auxiliary accounts
-- ---------------------------------------------------------------------------
CREATE TABLE cuentas_contables (
    id_cuenta_contable  d_id NOT NULL,
    idf_empresa         d_id NOT NULL,
    -- code without separators, digits only
    cuenta              d_cuenta NOT NULL,
    nombre              d_nombre,
    -- the code with the separators of the company's mask
    cuenta_con_mascara  VARCHAR(30) COLLATE UTF8,
    -- "S" summary account (takes no journal lines), "N" detail account
    totalizadora        d_sn DEFAULT 'N',
    -- "S" blocked, "N" available
    bloqueada           d_sn DEFAULT 'N',
    -- level in the chart, 1 = the most general
    nivel               SMALLINT,
    -- account class: "A" assets, "P" liabilities, "K" equity, "I" income,
    -- "C" costs, "G" expenses (the dashboard figures are built from it)
    tipo_de_cuenta      d_sn,
    CONSTRAINT pk_cuentas_contables PRIMARY KEY (id_cuenta_contable),
    CONSTRAINT uq_cuentas_contables UNIQUE (idf_empresa, cuenta),
    CONSTRAINT fk_cuentas_empresa FOREIGN KEY (idf_empresa) REFERENCES empresas (id_empresa)
);

CREATE TABLE cuentas_sat (
    id_cuenta_sat  d_id NOT NULL,
    idf_empresa    d_id NOT NULL,
    n1_nombre      d_nombre,
    n2_nombre      d_nombre,
    n3_nombre      d_nombre,
    CONSTRAINT pk_cuentas_sat PRIMARY KEY (id_cuenta_sat),
    CONSTRAINT fk_ctasat_empresa FOREIGN KEY (idf_empresa) REFERENCES empresas (id_empresa)
);

-- cross-check accounts; the company is optional and the list shows them as
-- the table holds them
CREATE TABLE cuentas_cuadraticas (
    id_cuenta_cuadratica  d_id NOT NULL,
    idf_empresa           d_id,
    nombre_corto          d_nombre_corto,
    nombre                d_nombre,
    CONSTRAINT pk_cuentas_cuadraticas PRIMARY KEY (id_cuenta_cuadratica),
    CONSTRAINT fk_ctacua_empresa FOREIGN KEY (idf_empresa) REFERENCES empresas (id_empresa)
);

CREATE TABLE cuentas_bancarias (
    id_cuentabancaria   d_id NOT NULL,
    idf_empresa         d_id NOT NULL,
    abreviatura         d_nombre_corto,
    nombre              d_nombre,
    banco               d_nombre,
    numero_de_cuenta    VARCHAR(40) COLLATE UTF8,
    -- the chart account that carries the bank
    idf_cuenta_contable d_id,
    CONSTRAINT pk_cuentas_bancarias PRIMARY KEY (id_cuentabancaria),
    CONSTRAINT fk_ctaban_empresa FOREIGN KEY (idf_empresa) REFERENCES empresas (id_empresa),
    CONSTRAINT fk_ctaban_cuenta FOREIGN KEY (idf_cuenta_contable) REFERENCES cuentas_contables (id_cuenta_contable)
);

-- ---------------------------------------------------------------------------
-- Clients and suppliers (per company; NIT in upper case)
-- ---------------------------------------------------------------------------
CREATE TABLE clientes_y_proveedores (
    idf_empresa            d_id NOT NULL,
    nit                    d_nit NOT NULL,
    razon_social           d_nombre,
    nombre_comercial       d_nombre,
    direccion              d_nombre,
    es_cliente             d_sn DEFAULT 'N',
    es_proveedor           d_sn DEFAULT 'N',
    -- "S" small taxpayer
    pequeno_contribuyente  d_sn DEFAULT 'N',
    -- "S" the client withholds ISR (on our sales to it)
    agente_retencion_isr   d_sn DEFAULT 'N',
    -- "S" ISR is withheld from this supplier on our purchases
    retener_isr            d_sn DEFAULT 'N',
    CONSTRAINT pk_clientes_y_proveedores PRIMARY KEY (idf_empresa, nit),
    CONSTRAINT fk_clipro_empresa FOREIGN KEY (idf_empresa) REFERENCES empresas (id_empresa)
);

CREATE INDEX ix_clipro_nit ON clientes_y_proveedores (nit);

-- ---------------------------------------------------------------------------
-- Branches (establishments registered with the SAT)
-- ---------------------------------------------------------------------------
CREATE TABLE sucursales (
    id_sucursal   d_id NOT NULL,
    id_empresa    d_id NOT NULL,
    -- establishment number at the SAT, as a text of digits; null while the SAT
    -- has not given one
    sucursal      VARCHAR(10) COLLATE UTF8,
    nombre_corto  d_nombre_corto,
    nombre        d_nombre,
    direccion     d_nombre,
    CONSTRAINT pk_sucursales PRIMARY KEY (id_sucursal),
    CONSTRAINT uq_sucursales UNIQUE (id_empresa, sucursal),
    CONSTRAINT fk_sucursales_empresa FOREIGN KEY (id_empresa) REFERENCES empresas (id_empresa)
);

-- ---------------------------------------------------------------------------
-- Taxes: ISR withholding brackets (the VAT rate lives in the period)
-- ---------------------------------------------------------------------------
-- withholding = importe_fijo + porcentaje % of (base - desde), in the bracket
-- desde < base <= hasta (null hasta: no upper limit)
CREATE TABLE tramos_isr (
    id_tramo_isr  d_id NOT NULL,
    idf_empresa   d_id NOT NULL,
    -- "V" withheld from us on sales, "C" withheld by us on purchases
    aplica_a      d_sn NOT NULL,
    desde         d_importe NOT NULL,
    hasta         d_importe,
    importe_fijo  d_importe DEFAULT 0,
    porcentaje    d_tasa NOT NULL,
    CONSTRAINT pk_tramos_isr PRIMARY KEY (id_tramo_isr),
    CONSTRAINT fk_tramos_empresa FOREIGN KEY (idf_empresa) REFERENCES empresas (id_empresa)
);

-- ---------------------------------------------------------------------------
-- Document-type groups
-- ---------------------------------------------------------------------------
CREATE TABLE grupos_de_documentos (
    id_grupo      d_id NOT NULL,
    idf_empresa   d_id NOT NULL,
    nombre_corto  d_nombre_corto,
    nombre        d_nombre,
    CONSTRAINT pk_grupos_de_documentos PRIMARY KEY (id_grupo),
    CONSTRAINT fk_grupos_empresa FOREIGN KEY (idf_empresa) REFERENCES empresas (id_empresa)
);

-- ---------------------------------------------------------------------------
-- Document types
-- ---------------------------------------------------------------------------
-- The account-code columns shown by the maintenance (cuenta_contable_docto,
-- ...) are not stored: the window fills them from the account ids. Nor is es_bancario:
-- it is "S" when idf_cuentabancaria is not null.
CREATE TABLE tipos_de_documento (
    id_documento                     d_id NOT NULL,
    idf_empresa                      d_id NOT NULL,
    abreviatura                      d_nombre_corto,
    nombre                           d_nombre,
    nombre_documento                 d_nombre,
    -- "FC", "NC", "ND" or empty, after forma_que_afecta_iva
    nombre_corto                     d_nombre_corto,
    sistema                          d_sn,
    id_origen_de_documento           d_id,
    -- "A" active, "I" inactive
    estado                           d_sn DEFAULT 'A',
    -- red + 256 * green + 65536 * blue
    color_rgb                        INTEGER,
    forma_que_afecta_iva             d_codigo,
    -- sign of the document line (value 14 of the type settings)
    signo_contable                   d_signo,
    idf_grupo1                       d_id,
    idf_cuentabancaria               d_id,
    idf_cuenta_contable_docto        d_id,
    idf_cuenta_contable_iva          d_id,
    idf_cuenta_contable_cambio       d_id,
    idf_cuenta_contable_complemento  d_id,
    idf_cuenta_contable_isr          d_id,
    idf_cuenta_contable_isr_credito  d_id,
    signo_isr                        d_signo,
    signo_isr_credito                d_signo,
    signo_cxx                        d_signo,
    signo_cx2                        d_signo,
    signo_cxc                        d_signo,
    signo_cxp                        d_signo,
    -- receivable/payable kind of lists 1 and 2: PB, CB, PA, CA, XX
    base_cxx                         VARCHAR(2) COLLATE UTF8,
    base_cx2                         VARCHAR(2) COLLATE UTF8,
    poliza_resumida                  d_sn,
    solo_cierre_y_apertura           d_sn,
    -- "DTE:" + SAT document type
    inicial_tipo_fiscal              VARCHAR(20) COLLATE UTF8,
    idf_sucursal                     d_id,
    idf_moneda                       d_codigo,
    -- second currency: initial currency when idf_moneda is null, and the
    -- currency that needs no exchange-difference line
    idf_moneda_base                  d_codigo,
    serie_por_defecto                VARCHAR(40) COLLATE UTF8,
    -- 1 = on a purchase invoice the withheld ISR is deducted from the document line
    retiene_isr_compras              SMALLINT,
    -- 4 = the amount is worked out in the amount window, with no VAT split
    modo_valor                       SMALLINT,
    -- "1" locks the lines of earlier editing sessions; "2" does not
    bloqueo_sesion                   d_sn,
    -- usage modes ("0" never, "1" on a new document only, "2" always)
    -- and required flags ("S" required)
    usa_librado                      d_sn,
    requiere_librado                 d_sn,
    usa_valor                        d_sn,
    requiere_valor                   d_sn,
    usa_tasa_de_cambio               d_sn,
    requiere_tasa_de_cambio          d_sn,
    usa_nit                          d_sn,
    requiere_nit                     d_sn,
    usa_serie                        d_sn,
    requiere_serie                   d_sn,
    usa_referencia                   d_sn,
    requiere_referencia              d_sn,
    usa_comentario                   d_sn,
    requiere_comentario              d_sn,
    usa_descripcion                  d_sn,
    requiere_descripcion             d_sn,
    usa_isr                          d_sn,
    requiere_isr                     d_sn,
    usa_nombre                       d_sn,
    requiere_nombre                  d_sn,
    usa_sucursal                     d_sn,
    requiere_sucursal                d_sn,
    usa_tipo_fiscal                  d_sn,
    requiere_tipo_fiscal             d_sn,
    usa_fecha                        d_sn,
    requiere_fecha                   d_sn,
    usa_numero                       d_sn,
    requiere_numero                  d_sn,
    usa_cuenta_cuadratica            d_sn,
    requiere_cuenta_cuadratica       d_sn,
    usa_idf_moneda                   d_sn,
    usa_nit_cxx                      d_sn,
    requiere_nit_cxx                 d_sn,
    usa_nit2_cxx                     d_sn,
    requiere_nit2_cxx                d_sn,
    usa_retencion_iva                d_sn,
    requiere_retencion_iva           d_sn,
    CONSTRAINT pk_tipos_de_documento PRIMARY KEY (id_documento),
    CONSTRAINT fk_tipos_empresa FOREIGN KEY (idf_empresa) REFERENCES empresas (id_empresa),
    CONSTRAINT fk_tipos_grupo FOREIGN KEY (idf_grupo1) REFERENCES grupos_de_documentos (id_grupo),
    CONSTRAINT fk_tipos_banco FOREIGN KEY (idf_cuentabancaria) REFERENCES cuentas_bancarias (id_cuentabancaria),
    CONSTRAINT fk_tipos_cta_docto FOREIGN KEY (idf_cuenta_contable_docto) REFERENCES cuentas_contables (id_cuenta_contable),
    CONSTRAINT fk_tipos_cta_iva FOREIGN KEY (idf_cuenta_contable_iva) REFERENCES cuentas_contables (id_cuenta_contable),
    CONSTRAINT fk_tipos_cta_cambio FOREIGN KEY (idf_cuenta_contable_cambio) REFERENCES cuentas_contables (id_cuenta_contable),
    CONSTRAINT fk_tipos_cta_complemento FOREIGN KEY (idf_cuenta_contable_complemento) REFERENCES cuentas_contables (id_cuenta_contable),
    CONSTRAINT fk_tipos_cta_isr FOREIGN KEY (idf_cuenta_contable_isr) REFERENCES cuentas_contables (id_cuenta_contable),
    CONSTRAINT fk_tipos_cta_isr_credito FOREIGN KEY (idf_cuenta_contable_isr_credito) REFERENCES cuentas_contables (id_cuenta_contable),
    CONSTRAINT fk_tipos_sucursal FOREIGN KEY (idf_sucursal) REFERENCES sucursales (id_sucursal),
    CONSTRAINT fk_tipos_moneda FOREIGN KEY (idf_moneda) REFERENCES monedas (id_moneda),
    CONSTRAINT fk_tipos_moneda_base FOREIGN KEY (idf_moneda_base) REFERENCES monedas (id_moneda)
);

-- ---------------------------------------------------------------------------
-- Accounting documents (header)
-- ---------------------------------------------------------------------------
-- idf_sucursal, idf_moneda, idf_cuenta_cuadratica and idf_documento_anulacion
-- have no foreign key: the window may leave an empty text in them (and an
-- empty idf_documento_anulacion means "has a reversal").
CREATE TABLE documentos_contables (
    id_documento_contable      d_id NOT NULL,
    idf_documento              d_id NOT NULL,
    idf_periodo_mensual        d_id NOT NULL,
    fecha                      DATE,
    serie                      VARCHAR(40) COLLATE UTF8,
    -- number as a text of digits (holds the 64-bit number of a FEL invoice)
    numero                     VARCHAR(30) COLLATE UTF8,
    -- numero as a whole number when it is 1 to 18 digits, else null (set by
    -- trg_doc_numero_entero), so that the last number of a type and series is the
    -- first entry of ix_doc_tipo_serie_entero
    numero_entero              BIGINT,
    nit                        d_nit,
    nombre                     d_nombre,
    tipo_fiscal                VARCHAR(20) COLLATE UTF8,
    librado                    d_nombre,
    referencia                 d_nombre,
    descripcion                d_descripcion,
    comentario                 d_comentario,
    valor                      d_importe,
    retencion_isr              d_importe,
    retencion_iva              d_importe,
    tasa_de_cambio             d_tasa,
    idf_moneda                 d_codigo,
    xml_iva                    d_importe,
    sucursal                   VARCHAR(10) COLLATE UTF8,
    idf_sucursal               d_id,
    nit_cxx                    d_nit,
    nit2_cxx                   d_nit,
    idf_cuenta_cuadratica      d_id,
    version_cxx                SMALLINT,
    -- "1" normal, "2" voided by reduction to zero
    estado_del_documento       d_sn DEFAULT '1',
    idf_documento_anulacion    d_id,
    usuario                    d_id,
    fecha_de_operacion         TIMESTAMP,
    forma_que_afecta_iva       d_codigo,
    -- entry number within the period; null until saved
    secuencia                  INTEGER,
    bienes                     d_importe,
    servicios                  d_importe,
    combustibles               d_importe,
    otros_impuestos            d_importe,
    exportaciones              d_importe,
    importaciones              d_importe,
    importacion_o_exportacion  VARCHAR(20) COLLATE UTF8,
    galoness                   d_importe,
    galonesr                   d_importe,
    galonesd                   d_importe,
    galoneso                   d_importe,
    idps                       d_importe,
    idpr                       d_importe,
    idpd                       d_importe,
    idpo                       d_importe,
    lote_csv                   VARCHAR(40) COLLATE UTF8,
    -- SAT code of the small-taxpayer reclassification: FC, NC, ND, FPC, FCE
    codigo_reclasificacion     VARCHAR(5) COLLATE UTF8,
    CONSTRAINT pk_documentos_contables PRIMARY KEY (id_documento_contable),
    CONSTRAINT fk_doc_tipo FOREIGN KEY (idf_documento) REFERENCES tipos_de_documento (id_documento),
    CONSTRAINT fk_doc_periodo FOREIGN KEY (idf_periodo_mensual) REFERENCES periodos_mensuales (id_periodo_mensual)
);

CREATE INDEX ix_doc_serie_numero ON documentos_contables (serie, numero);
CREATE INDEX ix_doc_nit ON documentos_contables (nit);
CREATE INDEX ix_doc_fecha ON documentos_contables (fecha);
CREATE DESCENDING INDEX ix_doc_tipo_serie_entero ON documentos_contables (idf_documento, serie, numero_entero);

SET TERM ^ ;
CREATE TRIGGER trg_doc_numero_entero FOR documentos_contables ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
  NEW.numero_entero = IIF(NEW.numero SIMILAR TO '[0-9]{1,18}', CAST(NEW.numero AS BIGINT), NULL);
END^
SET TERM ; ^

-- ---------------------------------------------------------------------------
-- Journal lines
-- ---------------------------------------------------------------------------
-- No constraint ties debe, haber and cantidad together: while editing, the
-- window may leave both sides with a value or both null.
CREATE TABLE detalles_de_diario (
    id_detalle_de_diario    d_id NOT NULL,
    idf_documento_contable  d_id NOT NULL,
    -- account code without separators
    cuenta                  d_cuenta,
    cuenta_contable         d_id,
    descripcion             d_descripcion,
    descripcion_larga       d_comentario,
    debe                    d_importe,
    haber                   d_importe,
    -- debe - haber (positive on a debit line)
    cantidad                d_importe,
    -- stamp of the editing session that created the line (17 characters)
    marca_de_tiempo         VARCHAR(20) COLLATE UTF8,
    idf_master_integracion  d_id,
    CONSTRAINT pk_detalles_de_diario PRIMARY KEY (id_detalle_de_diario),
    CONSTRAINT fk_det_documento FOREIGN KEY (idf_documento_contable)
        REFERENCES documentos_contables (id_documento_contable) ON DELETE CASCADE,
    CONSTRAINT fk_det_cuenta FOREIGN KEY (cuenta_contable) REFERENCES cuentas_contables (id_cuenta_contable)
);

-- ---------------------------------------------------------------------------
-- Receivable/payable applications (lists 1 and 2 of a document)
-- ---------------------------------------------------------------------------
-- Deleting the applying document deletes its rows. A document that others
-- apply to cannot be deleted (foreign key without cascade).
CREATE TABLE aplicaciones (
    id_aplicacion             d_id NOT NULL,
    idf_documento_aplicacion  d_id NOT NULL,
    -- list number: 1 or 2
    cxx                       SMALLINT,
    descripcion               d_descripcion,
    serie_y_numero            VARCHAR(80) COLLATE UTF8,
    idf_documento_aplicado    d_id,
    aplicado_valor            d_importe,
    aplicado_descripcion      d_descripcion,
    cantidad_aplicacion       d_tasa,
    tasa_de_cambio            d_tasa,
    valor                     d_importe,
    CONSTRAINT pk_aplicaciones PRIMARY KEY (id_aplicacion),
    CONSTRAINT fk_apl_aplicacion FOREIGN KEY (idf_documento_aplicacion)
        REFERENCES documentos_contables (id_documento_contable) ON DELETE CASCADE,
    CONSTRAINT fk_apl_aplicado FOREIGN KEY (idf_documento_aplicado)
        REFERENCES documentos_contables (id_documento_contable)
);

-- ---------------------------------------------------------------------------
-- Templates: saved documents that serve as the model for a NIT or for a
-- document type
-- ---------------------------------------------------------------------------
CREATE TABLE plantillas (
    id_plantilla            d_id NOT NULL,
    idf_empresa             d_id NOT NULL,
    -- "NIT" template of a NIT, "TIPO" template of a document type
    tipo                    d_codigo DEFAULT 'NIT' NOT NULL,
    nit                     d_nit,
    idf_documento           d_id,
    idf_documento_contable  d_id NOT NULL,
    CONSTRAINT pk_plantillas PRIMARY KEY (id_plantilla),
    CONSTRAINT fk_pla_empresa FOREIGN KEY (idf_empresa) REFERENCES empresas (id_empresa),
    CONSTRAINT fk_pla_tipo FOREIGN KEY (idf_documento) REFERENCES tipos_de_documento (id_documento) ON DELETE CASCADE,
    CONSTRAINT fk_pla_documento FOREIGN KEY (idf_documento_contable)
        REFERENCES documentos_contables (id_documento_contable) ON DELETE CASCADE
);

CREATE INDEX ix_pla_empresa_nit ON plantillas (idf_empresa, nit);

-- ---------------------------------------------------------------------------
-- Fixed assets (straight-line depreciation by months)
-- ---------------------------------------------------------------------------
CREATE TABLE activos_fijos (
    id_activo_fijo        d_id NOT NULL,
    idf_empresa           d_id NOT NULL,
    codigo                VARCHAR(30) COLLATE UTF8,
    nombre                d_nombre,
    nombre_corto          d_nombre_corto,
    descripcion           d_descripcion,
    codigo_grupo          VARCHAR(30) COLLATE UTF8,
    fecha_de_adquisicion  DATE,
    costo                 d_importe,
    valor_residual        d_importe,
    vida_util_meses       INTEGER,
    idf_cta_depacumulada  d_id,
    idf_cta_gasto         d_id,
    CONSTRAINT pk_activos_fijos PRIMARY KEY (id_activo_fijo),
    CONSTRAINT fk_act_empresa FOREIGN KEY (idf_empresa) REFERENCES empresas (id_empresa),
    CONSTRAINT fk_act_cta_depacumulada FOREIGN KEY (idf_cta_depacumulada) REFERENCES cuentas_contables (id_cuenta_contable),
    CONSTRAINT fk_act_cta_gasto FOREIGN KEY (idf_cta_gasto) REFERENCES cuentas_contables (id_cuenta_contable)
);

-- ---------------------------------------------------------------------------
-- Entry numbers: the last `secuencia` given out in each monthly period
-- ---------------------------------------------------------------------------
-- Advanced by the statement siguiente_secuencia_del_periodo in a transaction of
-- its own, like a generator: two users saving at once never get the same number,
-- and a number given to a save that is then rolled back (and kept by its window
-- for the next try) is never given to anybody else.
CREATE TABLE secuencias_de_periodo (
    idf_periodo_mensual  d_id NOT NULL,
    ultima               INTEGER NOT NULL,
    CONSTRAINT pk_secuencias_de_periodo PRIMARY KEY (idf_periodo_mensual),
    CONSTRAINT fk_sec_periodo FOREIGN KEY (idf_periodo_mensual)
        REFERENCES periodos_mensuales (id_periodo_mensual) ON DELETE CASCADE
);
