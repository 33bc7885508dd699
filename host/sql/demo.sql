-- Demo company: Distribuidora Los Volcanes, S.A.
--
-- Loaded after schema.sql. ${YEAR} is the current year (the loader replaces it).
-- Every key holds "DEMO", so that none can clash with the keys that the host
-- generates.

-- ---------------------------------------------------------------------------
-- Currencies
-- ---------------------------------------------------------------------------
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('GTQ', 'Quetzal', 'Q');
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('USD', 'Dólar estadounidense', 'US$');
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('EUR', 'Euro', '€');

-- ---------------------------------------------------------------------------
-- Company, users and access levels
-- ---------------------------------------------------------------------------
INSERT INTO empresas (id_empresa, nit, nombre, estado, pais, usa_sucursales, mascara_cuenta, nivel_cuentas, idf_moneda_local)
    VALUES ('EMP-DEMO', '98765434', 'Distribuidora Los Volcanes, S.A.', 'A', 'GT', 'S', '#-#-##-###', 4, 'GTQ');

INSERT INTO usuarios (id_usuario, nombre, estado) VALUES ('admin', 'Administrador del sistema', 'A');
INSERT INTO usuarios (id_usuario, nombre, estado) VALUES ('mlopez', 'María José López Castillo', 'A');

-- "9" may delete documents and set levels; "1" is an ordinary user
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('admin', 'EMP-DEMO', '9');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('mlopez', 'EMP-DEMO', '1');

INSERT INTO ultimos_valores (idf_usuario, clave, valor) VALUES ('admin', 'EMPRESA', 'EMP-DEMO');
INSERT INTO ultimos_valores (idf_usuario, clave, valor) VALUES ('mlopez', 'EMPRESA', 'EMP-DEMO');

-- ---------------------------------------------------------------------------
-- Fiscal year ${YEAR} and its twelve monthly periods, open, VAT 12 %
-- ---------------------------------------------------------------------------
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto, nombre)
    VALUES ('PA-DEMO-${YEAR}', 'EMP-DEMO', ${YEAR}, '${YEAR}', 'Ejercicio fiscal ${YEAR}');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO-${YEAR}-01', 'EMP-DEMO', 'PA-DEMO-${YEAR}', 1, 'Enero ${YEAR}', DATE '${YEAR}-01-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO-${YEAR}-02', 'EMP-DEMO', 'PA-DEMO-${YEAR}', 2, 'Febrero ${YEAR}', DATE '${YEAR}-02-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO-${YEAR}-03', 'EMP-DEMO', 'PA-DEMO-${YEAR}', 3, 'Marzo ${YEAR}', DATE '${YEAR}-03-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO-${YEAR}-04', 'EMP-DEMO', 'PA-DEMO-${YEAR}', 4, 'Abril ${YEAR}', DATE '${YEAR}-04-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO-${YEAR}-05', 'EMP-DEMO', 'PA-DEMO-${YEAR}', 5, 'Mayo ${YEAR}', DATE '${YEAR}-05-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO-${YEAR}-06', 'EMP-DEMO', 'PA-DEMO-${YEAR}', 6, 'Junio ${YEAR}', DATE '${YEAR}-06-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO-${YEAR}-07', 'EMP-DEMO', 'PA-DEMO-${YEAR}', 7, 'Julio ${YEAR}', DATE '${YEAR}-07-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO-${YEAR}-08', 'EMP-DEMO', 'PA-DEMO-${YEAR}', 8, 'Agosto ${YEAR}', DATE '${YEAR}-08-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO-${YEAR}-09', 'EMP-DEMO', 'PA-DEMO-${YEAR}', 9, 'Septiembre ${YEAR}', DATE '${YEAR}-09-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO-${YEAR}-10', 'EMP-DEMO', 'PA-DEMO-${YEAR}', 10, 'Octubre ${YEAR}', DATE '${YEAR}-10-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO-${YEAR}-11', 'EMP-DEMO', 'PA-DEMO-${YEAR}', 11, 'Noviembre ${YEAR}', DATE '${YEAR}-11-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO-${YEAR}-12', 'EMP-DEMO', 'PA-DEMO-${YEAR}', 12, 'Diciembre ${YEAR}', DATE '${YEAR}-12-01', 'S', 12);

INSERT INTO notas_mensuales (id_nota, id_empresa, nombre_corto, nombre) VALUES ('NM-DEMO-01', 'EMP-DEMO', 'Cierre', 'Conciliar Banco Industrial antes del cierre de cada mes');
INSERT INTO notas_mensuales (id_nota, id_empresa, nombre_corto, nombre) VALUES ('NM-DEMO-02', 'EMP-DEMO', 'IVA', 'Presentar la declaración del IVA a más tardar el último día del mes siguiente');

-- ---------------------------------------------------------------------------
-- Chart of accounts (mask #-#-##-###: four levels, the last one holds the detail accounts)
-- ---------------------------------------------------------------------------
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1', 'EMP-DEMO', '1', 'ACTIVO', '1', 'S', 'N', 1, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-11', 'EMP-DEMO', '11', 'ACTIVO CORRIENTE', '1-1', 'S', 'N', 2, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1101', 'EMP-DEMO', '1101', 'CAJA Y BANCOS', '1-1-01', 'S', 'N', 3, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1101001', 'EMP-DEMO', '1101001', 'Caja general', '1-1-01-001', 'N', 'N', 4, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1101002', 'EMP-DEMO', '1101002', 'Caja chica', '1-1-01-002', 'N', 'N', 4, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1101003', 'EMP-DEMO', '1101003', 'Banco Industrial, cuenta monetaria', '1-1-01-003', 'N', 'N', 4, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1101004', 'EMP-DEMO', '1101004', 'Banrural, cuenta de ahorro', '1-1-01-004', 'N', 'N', 4, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1102', 'EMP-DEMO', '1102', 'CUENTAS POR COBRAR', '1-1-02', 'S', 'N', 3, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1102001', 'EMP-DEMO', '1102001', 'Clientes', '1-1-02-001', 'N', 'N', 4, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1102002', 'EMP-DEMO', '1102002', 'Deudores varios', '1-1-02-002', 'N', 'N', 4, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1103', 'EMP-DEMO', '1103', 'IMPUESTOS POR COBRAR', '1-1-03', 'S', 'N', 3, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1103001', 'EMP-DEMO', '1103001', 'IVA por cobrar (crédito fiscal)', '1-1-03-001', 'N', 'N', 4, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1103002', 'EMP-DEMO', '1103002', 'ISR retenido por clientes', '1-1-03-002', 'N', 'N', 4, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1104', 'EMP-DEMO', '1104', 'INVENTARIOS', '1-1-04', 'S', 'N', 3, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1104001', 'EMP-DEMO', '1104001', 'Inventario de mercadería', '1-1-04-001', 'N', 'N', 4, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-12', 'EMP-DEMO', '12', 'ACTIVO NO CORRIENTE', '1-2', 'S', 'N', 2, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1201', 'EMP-DEMO', '1201', 'PROPIEDAD, PLANTA Y EQUIPO', '1-2-01', 'S', 'N', 3, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1201001', 'EMP-DEMO', '1201001', 'Mobiliario y equipo', '1-2-01-001', 'N', 'N', 4, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1201002', 'EMP-DEMO', '1201002', 'Equipo de computación', '1-2-01-002', 'N', 'N', 4, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1201003', 'EMP-DEMO', '1201003', 'Vehículos', '1-2-01-003', 'N', 'N', 4, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1202', 'EMP-DEMO', '1202', 'DEPRECIACIÓN ACUMULADA', '1-2-02', 'S', 'N', 3, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1202001', 'EMP-DEMO', '1202001', 'Depreciación acumulada de mobiliario y equipo', '1-2-02-001', 'N', 'N', 4, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1202002', 'EMP-DEMO', '1202002', 'Depreciación acumulada de equipo de computación', '1-2-02-002', 'N', 'N', 4, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-1202003', 'EMP-DEMO', '1202003', 'Depreciación acumulada de vehículos', '1-2-02-003', 'N', 'N', 4, 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-2', 'EMP-DEMO', '2', 'PASIVO', '2', 'S', 'N', 1, 'P');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-21', 'EMP-DEMO', '21', 'PASIVO CORRIENTE', '2-1', 'S', 'N', 2, 'P');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-2101', 'EMP-DEMO', '2101', 'CUENTAS POR PAGAR', '2-1-01', 'S', 'N', 3, 'P');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-2101001', 'EMP-DEMO', '2101001', 'Proveedores', '2-1-01-001', 'N', 'N', 4, 'P');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-2101002', 'EMP-DEMO', '2101002', 'Acreedores varios', '2-1-01-002', 'N', 'N', 4, 'P');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-2102', 'EMP-DEMO', '2102', 'IMPUESTOS POR PAGAR', '2-1-02', 'S', 'N', 3, 'P');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-2102001', 'EMP-DEMO', '2102001', 'IVA por pagar (débito fiscal)', '2-1-02-001', 'N', 'N', 4, 'P');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-2102002', 'EMP-DEMO', '2102002', 'ISR retenido por pagar', '2-1-02-002', 'N', 'N', 4, 'P');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-2102003', 'EMP-DEMO', '2102003', 'Cuotas IGSS por pagar', '2-1-02-003', 'N', 'N', 4, 'P');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-3', 'EMP-DEMO', '3', 'CAPITAL', '3', 'S', 'N', 1, 'K');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-31', 'EMP-DEMO', '31', 'CAPITAL Y RESULTADOS', '3-1', 'S', 'N', 2, 'K');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-3101', 'EMP-DEMO', '3101', 'CAPITAL SOCIAL', '3-1-01', 'S', 'N', 3, 'K');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-3101001', 'EMP-DEMO', '3101001', 'Capital pagado', '3-1-01-001', 'N', 'N', 4, 'K');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-3102', 'EMP-DEMO', '3102', 'RESULTADOS', '3-1-02', 'S', 'N', 3, 'K');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-3102001', 'EMP-DEMO', '3102001', 'Utilidades acumuladas', '3-1-02-001', 'N', 'N', 4, 'K');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-3102002', 'EMP-DEMO', '3102002', 'Resultado del ejercicio', '3-1-02-002', 'N', 'N', 4, 'K');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-4', 'EMP-DEMO', '4', 'INGRESOS', '4', 'S', 'N', 1, 'I');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-41', 'EMP-DEMO', '41', 'INGRESOS DE OPERACIÓN', '4-1', 'S', 'N', 2, 'I');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-4101', 'EMP-DEMO', '4101', 'VENTAS', '4-1-01', 'S', 'N', 3, 'I');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-4101001', 'EMP-DEMO', '4101001', 'Ventas de mercadería', '4-1-01-001', 'N', 'N', 4, 'I');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-4101002', 'EMP-DEMO', '4101002', 'Ingresos por servicios', '4-1-01-002', 'N', 'N', 4, 'I');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-4101003', 'EMP-DEMO', '4101003', 'Devoluciones y rebajas sobre ventas', '4-1-01-003', 'N', 'N', 4, 'I');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-42', 'EMP-DEMO', '42', 'OTROS INGRESOS', '4-2', 'S', 'N', 2, 'I');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-4201', 'EMP-DEMO', '4201', 'PRODUCTOS FINANCIEROS', '4-2-01', 'S', 'N', 3, 'I');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-4201001', 'EMP-DEMO', '4201001', 'Intereses ganados', '4-2-01-001', 'N', 'N', 4, 'I');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-4201002', 'EMP-DEMO', '4201002', 'Diferencial cambiario', '4-2-01-002', 'N', 'N', 4, 'I');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-5', 'EMP-DEMO', '5', 'COSTOS', '5', 'S', 'N', 1, 'C');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-51', 'EMP-DEMO', '51', 'COSTO DE VENTAS', '5-1', 'S', 'N', 2, 'C');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-5101', 'EMP-DEMO', '5101', 'COMPRAS Y COSTO DE VENTAS', '5-1-01', 'S', 'N', 3, 'C');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-5101001', 'EMP-DEMO', '5101001', 'Compras de mercadería', '5-1-01-001', 'N', 'N', 4, 'C');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-5101002', 'EMP-DEMO', '5101002', 'Costo de ventas', '5-1-01-002', 'N', 'N', 4, 'C');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-5101003', 'EMP-DEMO', '5101003', 'Devoluciones y rebajas sobre compras', '5-1-01-003', 'N', 'N', 4, 'C');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-6', 'EMP-DEMO', '6', 'GASTOS', '6', 'S', 'N', 1, 'G');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-61', 'EMP-DEMO', '61', 'GASTOS DE OPERACIÓN', '6-1', 'S', 'N', 2, 'G');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-6101', 'EMP-DEMO', '6101', 'GASTOS DE ADMINISTRACIÓN', '6-1-01', 'S', 'N', 3, 'G');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-6101001', 'EMP-DEMO', '6101001', 'Sueldos y salarios', '6-1-01-001', 'N', 'N', 4, 'G');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-6101002', 'EMP-DEMO', '6101002', 'Cuota patronal IGSS', '6-1-01-002', 'N', 'N', 4, 'G');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-6101003', 'EMP-DEMO', '6101003', 'Energía eléctrica', '6-1-01-003', 'N', 'N', 4, 'G');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-6101004', 'EMP-DEMO', '6101004', 'Teléfono e internet', '6-1-01-004', 'N', 'N', 4, 'G');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-6101005', 'EMP-DEMO', '6101005', 'Alquileres', '6-1-01-005', 'N', 'N', 4, 'G');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-6101006', 'EMP-DEMO', '6101006', 'Papelería y útiles de oficina', '6-1-01-006', 'N', 'N', 4, 'G');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-6101007', 'EMP-DEMO', '6101007', 'Combustibles y lubricantes', '6-1-01-007', 'N', 'N', 4, 'G');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-6101008', 'EMP-DEMO', '6101008', 'Depreciaciones', '6-1-01-008', 'N', 'N', 4, 'G');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-6102', 'EMP-DEMO', '6102', 'GASTOS FINANCIEROS', '6-1-02', 'S', 'N', 3, 'G');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-6102001', 'EMP-DEMO', '6102001', 'Comisiones bancarias', '6-1-02-001', 'N', 'N', 4, 'G');

INSERT INTO cuentas_sat (id_cuenta_sat, idf_empresa, n1_nombre, n2_nombre, n3_nombre) VALUES ('SAT-DEMO-01', 'EMP-DEMO', 'Activo', 'Activo corriente', 'Efectivo y equivalentes de efectivo');
INSERT INTO cuentas_sat (id_cuenta_sat, idf_empresa, n1_nombre, n2_nombre, n3_nombre) VALUES ('SAT-DEMO-02', 'EMP-DEMO', 'Activo', 'Activo corriente', 'Cuentas por cobrar comerciales');
INSERT INTO cuentas_sat (id_cuenta_sat, idf_empresa, n1_nombre, n2_nombre, n3_nombre) VALUES ('SAT-DEMO-03', 'EMP-DEMO', 'Pasivo', 'Pasivo corriente', 'Proveedores');
INSERT INTO cuentas_sat (id_cuenta_sat, idf_empresa, n1_nombre, n2_nombre, n3_nombre) VALUES ('SAT-DEMO-04', 'EMP-DEMO', 'Ingresos', 'Ingresos de operación', 'Ventas netas');

INSERT INTO cuentas_cuadraticas (id_cuenta_cuadratica, idf_empresa, nombre_corto, nombre) VALUES ('CQ-DEMO-01', 'EMP-DEMO', 'CONC-BI', 'Conciliación Banco Industrial');
INSERT INTO cuentas_cuadraticas (id_cuenta_cuadratica, idf_empresa, nombre_corto, nombre) VALUES ('CQ-DEMO-02', 'EMP-DEMO', 'CONC-BR', 'Conciliación Banrural');

INSERT INTO cuentas_bancarias (id_cuentabancaria, idf_empresa, abreviatura, nombre, banco, numero_de_cuenta, idf_cuenta_contable)
    VALUES ('CB-DEMO-BI', 'EMP-DEMO', 'BI-MON', 'Banco Industrial, cuenta monetaria', 'Banco Industrial, S.A.', '012-345678-9', 'CTA-DEMO-1101003');
INSERT INTO cuentas_bancarias (id_cuentabancaria, idf_empresa, abreviatura, nombre, banco, numero_de_cuenta, idf_cuenta_contable)
    VALUES ('CB-DEMO-BR', 'EMP-DEMO', 'BR-AHO', 'Banrural, cuenta de ahorro', 'Banco de Desarrollo Rural, S.A.', '3-445-12345-6', 'CTA-DEMO-1101004');

-- ---------------------------------------------------------------------------
-- Branches (SAT establishments)
-- ---------------------------------------------------------------------------
INSERT INTO sucursales (id_sucursal, id_empresa, sucursal, nombre_corto, nombre, direccion)
    VALUES ('SUC-DEMO-1', 'EMP-DEMO', '1', 'Central', 'Casa matriz', '6a. avenida 12-45, zona 9, Ciudad de Guatemala');
INSERT INTO sucursales (id_sucursal, id_empresa, sucursal, nombre_corto, nombre, direccion)
    VALUES ('SUC-DEMO-2', 'EMP-DEMO', '2', 'Xela', 'Sucursal Quetzaltenango', '4a. calle 15-20, zona 1, Quetzaltenango');

-- ---------------------------------------------------------------------------
-- Clients and suppliers (valid NITs, modulo 11 check digit)
-- ---------------------------------------------------------------------------
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial, direccion, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
    VALUES ('EMP-DEMO', '12345679', 'Comercial La Ceiba, S.A.', 'Comercial La Ceiba', 'Calzada Roosevelt 22-43, zona 11, Guatemala', 'S', 'N', 'N', 'N', 'N');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial, direccion, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
    VALUES ('EMP-DEMO', '3141592K', 'Ferretería y Materiales El Progreso, S.A.', 'Ferretería El Progreso', 'Barrio El Centro, Guastatoya, El Progreso', 'S', 'N', 'N', 'S', 'N');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial, direccion, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
    VALUES ('EMP-DEMO', '55667783', 'Juan Pablo Pérez Ajú', 'Abarrotería San Judas', 'Cantón Xecaracoj, Quetzaltenango', 'S', 'N', 'N', 'N', 'N');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial, direccion, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
    VALUES ('EMP-DEMO', '34567895', 'Importadora Centroamericana de Papel, S.A.', 'Papelera Centroamericana', 'Km. 16.5 carretera a El Salvador, Santa Catarina Pinula', 'N', 'S', 'N', 'N', 'N');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial, direccion, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
    VALUES ('EMP-DEMO', '70123454', 'Transportes Rápidos del Altiplano, S.A.', 'Transportes del Altiplano', '2a. avenida 5-30, zona 3, Chimaltenango', 'N', 'S', 'N', 'N', 'S');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial, direccion, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
    VALUES ('EMP-DEMO', '24681350', 'Rosa Elvira Tzul Chávez', 'Comedor Doña Rosa', '3a. calle 2-15, zona 1, Totonicapán', 'N', 'S', 'S', 'N', 'N');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial, direccion, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
    VALUES ('EMP-DEMO', '81357923', 'Distribuidora de Energía del Pacífico, S.A.', 'Energía del Pacífico', 'Avenida Las Américas 18-81, zona 14, Guatemala', 'N', 'S', 'N', 'N', 'N');

-- ---------------------------------------------------------------------------
-- ISR withholding, simplified regime on income: 5 % up to Q30,000.00 and
-- Q1,500.00 plus 7 % of the excess
-- ---------------------------------------------------------------------------
INSERT INTO tramos_isr (id_tramo_isr, idf_empresa, aplica_a, desde, hasta, importe_fijo, porcentaje) VALUES ('TR-DEMO-V1', 'EMP-DEMO', 'V', 0, 30000, 0, 5);
INSERT INTO tramos_isr (id_tramo_isr, idf_empresa, aplica_a, desde, hasta, importe_fijo, porcentaje) VALUES ('TR-DEMO-V2', 'EMP-DEMO', 'V', 30000, NULL, 1500, 7);
INSERT INTO tramos_isr (id_tramo_isr, idf_empresa, aplica_a, desde, hasta, importe_fijo, porcentaje) VALUES ('TR-DEMO-C1', 'EMP-DEMO', 'C', 0, 30000, 0, 5);
INSERT INTO tramos_isr (id_tramo_isr, idf_empresa, aplica_a, desde, hasta, importe_fijo, porcentaje) VALUES ('TR-DEMO-C2', 'EMP-DEMO', 'C', 30000, NULL, 1500, 7);

-- ---------------------------------------------------------------------------
-- Fixed assets
-- ---------------------------------------------------------------------------
INSERT INTO activos_fijos (id_activo_fijo, idf_empresa, codigo, nombre, nombre_corto, descripcion, codigo_grupo, fecha_de_adquisicion, costo, valor_residual, vida_util_meses, idf_cta_depacumulada, idf_cta_gasto)
    VALUES ('AF-DEMO-001', 'EMP-DEMO', 'MOB-001', 'Escritorio ejecutivo de caoba', 'Escritorio', 'Escritorio ejecutivo con gaveteros, gerencia general', 'MOB', DATE '${YEAR}-01-02', 3500, 0, 60, 'CTA-DEMO-1202001', 'CTA-DEMO-6101008');
INSERT INTO activos_fijos (id_activo_fijo, idf_empresa, codigo, nombre, nombre_corto, descripcion, codigo_grupo, fecha_de_adquisicion, costo, valor_residual, vida_util_meses, idf_cta_depacumulada, idf_cta_gasto)
    VALUES ('AF-DEMO-002', 'EMP-DEMO', 'EQC-001', 'Computadora portátil de contabilidad', 'Portátil', 'Computadora portátil del departamento de contabilidad', 'EQC', DATE '${YEAR}-01-02', 8000, 0, 36, 'CTA-DEMO-1202002', 'CTA-DEMO-6101008');

-- ---------------------------------------------------------------------------
-- Document types
--
-- forma_que_afecta_iva: "1" sales invoice, "2" sales credit note, "3" sales
-- debit note, "6" purchase invoice, "7" purchase credit note, "8" purchase
-- debit note, "0" no VAT. signo_contable is the sign of the document line and
-- the opposite of the VAT sign of the form, so that the generated entry
-- balances: +1 for "1", "3" and "7", -1 for "2", "6" and "8".
-- base_cxx: "CB" / "PB" open a receivable / payable, "CA" / "PA" apply to
-- earlier documents, "XX" no list.
-- ---------------------------------------------------------------------------
INSERT INTO grupos_de_documentos (id_grupo, idf_empresa, nombre_corto, nombre) VALUES ('GR-DEMO-VEN', 'EMP-DEMO', 'Ventas', 'Documentos de ventas');
INSERT INTO grupos_de_documentos (id_grupo, idf_empresa, nombre_corto, nombre) VALUES ('GR-DEMO-COM', 'EMP-DEMO', 'Compras', 'Documentos de compras');
INSERT INTO grupos_de_documentos (id_grupo, idf_empresa, nombre_corto, nombre) VALUES ('GR-DEMO-TES', 'EMP-DEMO', 'Tesorería', 'Cobros y pagos');
INSERT INTO grupos_de_documentos (id_grupo, idf_empresa, nombre_corto, nombre) VALUES ('GR-DEMO-CON', 'EMP-DEMO', 'Contabilidad', 'Partidas de diario');

INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, color_rgb, forma_que_afecta_iva, signo_contable, idf_grupo1, idf_cuentabancaria, idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento, idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, base_cxx, base_cx2, poliza_resumida, solo_cierre_y_apertura, inicial_tipo_fiscal, idf_sucursal, idf_moneda, idf_moneda_base, serie_por_defecto, retiene_isr_compras, modo_valor, bloqueo_sesion, usa_librado, requiere_librado, usa_valor, requiere_valor, usa_tasa_de_cambio, requiere_tasa_de_cambio, usa_nit, requiere_nit, usa_serie, requiere_serie, usa_referencia, requiere_referencia, usa_comentario, requiere_comentario, usa_descripcion, requiere_descripcion, usa_isr, requiere_isr, usa_nombre, requiere_nombre, usa_sucursal, requiere_sucursal, usa_tipo_fiscal, requiere_tipo_fiscal, usa_fecha, requiere_fecha, usa_numero, requiere_numero, usa_cuenta_cuadratica, requiere_cuenta_cuadratica, usa_nit_cxx, requiere_nit_cxx, usa_nit2_cxx, requiere_nit2_cxx, usa_retencion_iva, requiere_retencion_iva, usa_idf_moneda)
    VALUES ('TD-DEMO-FV', 'EMP-DEMO', 'FV', 'Factura de venta', 'Factura', 'FC', 'N', 'TD-DEMO-FV', 'A', 13429964, '1', 1, 'GR-DEMO-VEN', NULL, 'CTA-DEMO-1102001', 'CTA-DEMO-2102001', 'CTA-DEMO-4201002', 'CTA-DEMO-4101001', 'CTA-DEMO-1103002', 'CTA-DEMO-1102001', 1, -1, 'CB', 'XX', 'N', 'N', 'DTE:FACT', 'SUC-DEMO-1', 'GTQ', 'GTQ', NULL, 0, 1, '2', '0', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'S', '2', 'N', '2', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'S', '2', 'S', '2', 'S', '2', 'S', '0', 'N', '2', 'N', '0', 'N', '0', 'N', '2');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, color_rgb, forma_que_afecta_iva, signo_contable, idf_grupo1, idf_cuentabancaria, idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento, idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, base_cxx, base_cx2, poliza_resumida, solo_cierre_y_apertura, inicial_tipo_fiscal, idf_sucursal, idf_moneda, idf_moneda_base, serie_por_defecto, retiene_isr_compras, modo_valor, bloqueo_sesion, usa_librado, requiere_librado, usa_valor, requiere_valor, usa_tasa_de_cambio, requiere_tasa_de_cambio, usa_nit, requiere_nit, usa_serie, requiere_serie, usa_referencia, requiere_referencia, usa_comentario, requiere_comentario, usa_descripcion, requiere_descripcion, usa_isr, requiere_isr, usa_nombre, requiere_nombre, usa_sucursal, requiere_sucursal, usa_tipo_fiscal, requiere_tipo_fiscal, usa_fecha, requiere_fecha, usa_numero, requiere_numero, usa_cuenta_cuadratica, requiere_cuenta_cuadratica, usa_nit_cxx, requiere_nit_cxx, usa_nit2_cxx, requiere_nit2_cxx, usa_retencion_iva, requiere_retencion_iva, usa_idf_moneda)
    VALUES ('TD-DEMO-NCV', 'EMP-DEMO', 'NCV', 'Nota de crédito sobre ventas', 'Nota de crédito', 'NC', 'N', 'TD-DEMO-NCV', 'A', 12903679, '2', -1, 'GR-DEMO-VEN', NULL, 'CTA-DEMO-1102001', 'CTA-DEMO-2102001', 'CTA-DEMO-4201002', 'CTA-DEMO-4101003', NULL, NULL, NULL, NULL, 'CA', 'XX', 'N', 'N', 'DTE:NCRE', 'SUC-DEMO-1', 'GTQ', 'GTQ', NULL, 0, 1, '2', '0', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'S', '2', 'N', '2', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'S', '2', 'S', '2', 'S', '2', 'S', '0', 'N', '2', 'N', '0', 'N', '0', 'N', '2');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, color_rgb, forma_que_afecta_iva, signo_contable, idf_grupo1, idf_cuentabancaria, idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento, idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, base_cxx, base_cx2, poliza_resumida, solo_cierre_y_apertura, inicial_tipo_fiscal, idf_sucursal, idf_moneda, idf_moneda_base, serie_por_defecto, retiene_isr_compras, modo_valor, bloqueo_sesion, usa_librado, requiere_librado, usa_valor, requiere_valor, usa_tasa_de_cambio, requiere_tasa_de_cambio, usa_nit, requiere_nit, usa_serie, requiere_serie, usa_referencia, requiere_referencia, usa_comentario, requiere_comentario, usa_descripcion, requiere_descripcion, usa_isr, requiere_isr, usa_nombre, requiere_nombre, usa_sucursal, requiere_sucursal, usa_tipo_fiscal, requiere_tipo_fiscal, usa_fecha, requiere_fecha, usa_numero, requiere_numero, usa_cuenta_cuadratica, requiere_cuenta_cuadratica, usa_nit_cxx, requiere_nit_cxx, usa_nit2_cxx, requiere_nit2_cxx, usa_retencion_iva, requiere_retencion_iva, usa_idf_moneda)
    VALUES ('TD-DEMO-NDV', 'EMP-DEMO', 'NDV', 'Nota de débito sobre ventas', 'Nota de débito', 'ND', 'N', 'TD-DEMO-NDV', 'A', 16443110, '3', 1, 'GR-DEMO-VEN', NULL, 'CTA-DEMO-1102001', 'CTA-DEMO-2102001', 'CTA-DEMO-4201002', 'CTA-DEMO-4101001', NULL, NULL, NULL, NULL, 'CB', 'XX', 'N', 'N', 'DTE:NDEB', 'SUC-DEMO-1', 'GTQ', 'GTQ', NULL, 0, 1, '2', '0', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'S', '2', 'N', '2', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'S', '2', 'S', '2', 'S', '2', 'S', '0', 'N', '2', 'N', '0', 'N', '0', 'N', '2');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, color_rgb, forma_que_afecta_iva, signo_contable, idf_grupo1, idf_cuentabancaria, idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento, idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, base_cxx, base_cx2, poliza_resumida, solo_cierre_y_apertura, inicial_tipo_fiscal, idf_sucursal, idf_moneda, idf_moneda_base, serie_por_defecto, retiene_isr_compras, modo_valor, bloqueo_sesion, usa_librado, requiere_librado, usa_valor, requiere_valor, usa_tasa_de_cambio, requiere_tasa_de_cambio, usa_nit, requiere_nit, usa_serie, requiere_serie, usa_referencia, requiere_referencia, usa_comentario, requiere_comentario, usa_descripcion, requiere_descripcion, usa_isr, requiere_isr, usa_nombre, requiere_nombre, usa_sucursal, requiere_sucursal, usa_tipo_fiscal, requiere_tipo_fiscal, usa_fecha, requiere_fecha, usa_numero, requiere_numero, usa_cuenta_cuadratica, requiere_cuenta_cuadratica, usa_nit_cxx, requiere_nit_cxx, usa_nit2_cxx, requiere_nit2_cxx, usa_retencion_iva, requiere_retencion_iva, usa_idf_moneda)
    VALUES ('TD-DEMO-FC', 'EMP-DEMO', 'FC', 'Factura de compra', 'Factura de compra', 'FC', 'N', 'TD-DEMO-FC', 'A', 16770508, '6', -1, 'GR-DEMO-COM', NULL, 'CTA-DEMO-2101001', 'CTA-DEMO-1103001', 'CTA-DEMO-4201002', 'CTA-DEMO-5101001', 'CTA-DEMO-2102002', NULL, -1, NULL, 'PB', 'XX', 'N', 'N', 'DTE:FACT', NULL, 'GTQ', 'GTQ', NULL, 1, 1, '2', '0', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'S', '2', 'N', '2', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'S', '2', 'S', '0', 'N', '2', 'N', '0', 'N', '2', 'N', '2');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, color_rgb, forma_que_afecta_iva, signo_contable, idf_grupo1, idf_cuentabancaria, idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento, idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, base_cxx, base_cx2, poliza_resumida, solo_cierre_y_apertura, inicial_tipo_fiscal, idf_sucursal, idf_moneda, idf_moneda_base, serie_por_defecto, retiene_isr_compras, modo_valor, bloqueo_sesion, usa_librado, requiere_librado, usa_valor, requiere_valor, usa_tasa_de_cambio, requiere_tasa_de_cambio, usa_nit, requiere_nit, usa_serie, requiere_serie, usa_referencia, requiere_referencia, usa_comentario, requiere_comentario, usa_descripcion, requiere_descripcion, usa_isr, requiere_isr, usa_nombre, requiere_nombre, usa_sucursal, requiere_sucursal, usa_tipo_fiscal, requiere_tipo_fiscal, usa_fecha, requiere_fecha, usa_numero, requiere_numero, usa_cuenta_cuadratica, requiere_cuenta_cuadratica, usa_nit_cxx, requiere_nit_cxx, usa_nit2_cxx, requiere_nit2_cxx, usa_retencion_iva, requiere_retencion_iva, usa_idf_moneda)
    VALUES ('TD-DEMO-NCC', 'EMP-DEMO', 'NCC', 'Nota de crédito de proveedor', 'Nota de crédito de proveedor', 'NC', 'N', 'TD-DEMO-NCC', 'A', 13499135, '7', 1, 'GR-DEMO-COM', NULL, 'CTA-DEMO-2101001', 'CTA-DEMO-1103001', 'CTA-DEMO-4201002', 'CTA-DEMO-5101003', NULL, NULL, NULL, NULL, 'PA', 'XX', 'N', 'N', 'DTE:NCRE', NULL, 'GTQ', 'GTQ', NULL, 0, 1, '2', '0', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'S', '2', 'N', '2', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'S', '2', 'S', '0', 'N', '2', 'N', '0', 'N', '2', 'N', '2');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, color_rgb, forma_que_afecta_iva, signo_contable, idf_grupo1, idf_cuentabancaria, idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento, idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, base_cxx, base_cx2, poliza_resumida, solo_cierre_y_apertura, inicial_tipo_fiscal, idf_sucursal, idf_moneda, idf_moneda_base, serie_por_defecto, retiene_isr_compras, modo_valor, bloqueo_sesion, usa_librado, requiere_librado, usa_valor, requiere_valor, usa_tasa_de_cambio, requiere_tasa_de_cambio, usa_nit, requiere_nit, usa_serie, requiere_serie, usa_referencia, requiere_referencia, usa_comentario, requiere_comentario, usa_descripcion, requiere_descripcion, usa_isr, requiere_isr, usa_nombre, requiere_nombre, usa_sucursal, requiere_sucursal, usa_tipo_fiscal, requiere_tipo_fiscal, usa_fecha, requiere_fecha, usa_numero, requiere_numero, usa_cuenta_cuadratica, requiere_cuenta_cuadratica, usa_nit_cxx, requiere_nit_cxx, usa_nit2_cxx, requiere_nit2_cxx, usa_retencion_iva, requiere_retencion_iva, usa_idf_moneda)
    VALUES ('TD-DEMO-NDC', 'EMP-DEMO', 'NDC', 'Nota de débito de proveedor', 'Nota de débito de proveedor', 'ND', 'N', 'TD-DEMO-NDC', 'A', 15794160, '8', -1, 'GR-DEMO-COM', NULL, 'CTA-DEMO-2101001', 'CTA-DEMO-1103001', 'CTA-DEMO-4201002', 'CTA-DEMO-5101001', NULL, NULL, NULL, NULL, 'PB', 'XX', 'N', 'N', 'DTE:NDEB', NULL, 'GTQ', 'GTQ', NULL, 0, 1, '2', '0', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'S', '2', 'N', '2', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'S', '2', 'S', '0', 'N', '2', 'N', '0', 'N', '2', 'N', '2');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, color_rgb, forma_que_afecta_iva, signo_contable, idf_grupo1, idf_cuentabancaria, idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento, idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, base_cxx, base_cx2, poliza_resumida, solo_cierre_y_apertura, inicial_tipo_fiscal, idf_sucursal, idf_moneda, idf_moneda_base, serie_por_defecto, retiene_isr_compras, modo_valor, bloqueo_sesion, usa_librado, requiere_librado, usa_valor, requiere_valor, usa_tasa_de_cambio, requiere_tasa_de_cambio, usa_nit, requiere_nit, usa_serie, requiere_serie, usa_referencia, requiere_referencia, usa_comentario, requiere_comentario, usa_descripcion, requiere_descripcion, usa_isr, requiere_isr, usa_nombre, requiere_nombre, usa_sucursal, requiere_sucursal, usa_tipo_fiscal, requiere_tipo_fiscal, usa_fecha, requiere_fecha, usa_numero, requiere_numero, usa_cuenta_cuadratica, requiere_cuenta_cuadratica, usa_nit_cxx, requiere_nit_cxx, usa_nit2_cxx, requiere_nit2_cxx, usa_retencion_iva, requiere_retencion_iva, usa_idf_moneda)
    VALUES ('TD-DEMO-RC', 'EMP-DEMO', 'RC', 'Recibo de caja', 'Recibo de caja', '', 'N', 'TD-DEMO-RC', 'A', 14020607, '0', 1, 'GR-DEMO-TES', NULL, 'CTA-DEMO-1101003', NULL, 'CTA-DEMO-4201002', NULL, NULL, NULL, NULL, NULL, 'CA', 'XX', 'N', 'N', NULL, NULL, 'GTQ', 'GTQ', 'RC', 0, 1, '2', '0', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'N', '2', 'N', '2', 'N', '2', 'S', '0', 'N', '2', 'N', '0', 'N', '0', 'N', '2', 'S', '2', 'S', '0', 'N', '2', 'S', '0', 'N', '0', 'N', '2');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, color_rgb, forma_que_afecta_iva, signo_contable, idf_grupo1, idf_cuentabancaria, idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento, idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, base_cxx, base_cx2, poliza_resumida, solo_cierre_y_apertura, inicial_tipo_fiscal, idf_sucursal, idf_moneda, idf_moneda_base, serie_por_defecto, retiene_isr_compras, modo_valor, bloqueo_sesion, usa_librado, requiere_librado, usa_valor, requiere_valor, usa_tasa_de_cambio, requiere_tasa_de_cambio, usa_nit, requiere_nit, usa_serie, requiere_serie, usa_referencia, requiere_referencia, usa_comentario, requiere_comentario, usa_descripcion, requiere_descripcion, usa_isr, requiere_isr, usa_nombre, requiere_nombre, usa_sucursal, requiere_sucursal, usa_tipo_fiscal, requiere_tipo_fiscal, usa_fecha, requiere_fecha, usa_numero, requiere_numero, usa_cuenta_cuadratica, requiere_cuenta_cuadratica, usa_nit_cxx, requiere_nit_cxx, usa_nit2_cxx, requiere_nit2_cxx, usa_retencion_iva, requiere_retencion_iva, usa_idf_moneda)
    VALUES ('TD-DEMO-PP', 'EMP-DEMO', 'PP', 'Pago a proveedores', 'Cheque', '', 'N', 'TD-DEMO-PP', 'A', 12180223, '0', -1, 'GR-DEMO-TES', 'CB-DEMO-BI', 'CTA-DEMO-1101003', NULL, 'CTA-DEMO-4201002', NULL, NULL, NULL, NULL, NULL, 'PA', 'XX', 'N', 'N', NULL, NULL, 'GTQ', 'GTQ', 'CH', 0, 1, '2', '2', 'S', '2', 'S', '2', 'N', '2', 'S', '2', 'N', '2', 'N', '2', 'N', '2', 'S', '0', 'N', '2', 'N', '0', 'N', '0', 'N', '2', 'S', '2', 'S', '2', 'N', '2', 'S', '0', 'N', '0', 'N', '2');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, color_rgb, forma_que_afecta_iva, signo_contable, idf_grupo1, idf_cuentabancaria, idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento, idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, base_cxx, base_cx2, poliza_resumida, solo_cierre_y_apertura, inicial_tipo_fiscal, idf_sucursal, idf_moneda, idf_moneda_base, serie_por_defecto, retiene_isr_compras, modo_valor, bloqueo_sesion, usa_librado, requiere_librado, usa_valor, requiere_valor, usa_tasa_de_cambio, requiere_tasa_de_cambio, usa_nit, requiere_nit, usa_serie, requiere_serie, usa_referencia, requiere_referencia, usa_comentario, requiere_comentario, usa_descripcion, requiere_descripcion, usa_isr, requiere_isr, usa_nombre, requiere_nombre, usa_sucursal, requiere_sucursal, usa_tipo_fiscal, requiere_tipo_fiscal, usa_fecha, requiere_fecha, usa_numero, requiere_numero, usa_cuenta_cuadratica, requiere_cuenta_cuadratica, usa_nit_cxx, requiere_nit_cxx, usa_nit2_cxx, requiere_nit2_cxx, usa_retencion_iva, requiere_retencion_iva, usa_idf_moneda)
    VALUES ('TD-DEMO-PD', 'EMP-DEMO', 'PD', 'Partida de diario', 'Partida de diario', '', 'N', 'TD-DEMO-PD', 'A', 16119285, '0', 1, 'GR-DEMO-CON', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'XX', 'XX', 'N', 'N', NULL, NULL, 'GTQ', 'GTQ', NULL, 0, 1, '2', '0', 'N', '2', 'N', '2', 'N', '2', 'N', '0', 'N', '2', 'N', '2', 'N', '2', 'S', '0', 'N', '2', 'N', '0', 'N', '0', 'N', '2', 'S', '1', 'N', '0', 'N', 'N', 'N', 'N', 'N', '0', 'N', '2');

-- ---------------------------------------------------------------------------
-- Saved documents with balanced entries (debits = credits)
-- ---------------------------------------------------------------------------
-- opening entry
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-0001', 'TD-DEMO-PD', 'PM-DEMO-${YEAR}-01', DATE '${YEAR}-01-02', NULL, '1', NULL, NULL, NULL, NULL, NULL, 'Partida de apertura del ejercicio ${YEAR}', NULL, 100000.00, 0, 0, 1, 'GTQ', NULL, NULL, NULL, NULL, 1, '1', 'admin', TIMESTAMP '${YEAR}-01-02 09:00:00', '0', 1, 0, 0, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-0001-1', 'DOC-DEMO-0001', '1101001', 'CTA-DEMO-1101001', 'Saldo inicial de caja general', 5000.00, NULL, 5000.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '01020900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-0001-2', 'DOC-DEMO-0001', '1101003', 'CTA-DEMO-1101003', 'Saldo inicial Banco Industrial', 68500.00, NULL, 68500.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '01020900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-0001-3', 'DOC-DEMO-0001', '1104001', 'CTA-DEMO-1104001', 'Inventario inicial de mercadería', 15000.00, NULL, 15000.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '01020900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-0001-4', 'DOC-DEMO-0001', '1201001', 'CTA-DEMO-1201001', 'Mobiliario y equipo de la casa matriz', 3500.00, NULL, 3500.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '01020900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-0001-5', 'DOC-DEMO-0001', '1201002', 'CTA-DEMO-1201002', 'Equipo de computación de contabilidad', 8000.00, NULL, 8000.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '01020900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-0001-6', 'DOC-DEMO-0001', '3101001', 'CTA-DEMO-3101001', 'Capital pagado por los accionistas', NULL, 100000.00, -100000.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '01020900001.000');

-- credit sale (sales invoice)
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-0002', 'TD-DEMO-FV', 'PM-DEMO-${YEAR}-01', DATE '${YEAR}-01-15', 'A3F2B7C1', '2847561930', '12345679', 'Comercial La Ceiba, S.A.', 'DTE:FACT', NULL, NULL, 'Venta de mercadería al crédito', NULL, 1120.00, 0, 0, 1, 'GTQ', 120.00, '1', 'SUC-DEMO-1', '12345679', 1, '1', 'admin', TIMESTAMP '${YEAR}-01-15 10:30:00', '1', 2, 1120.00, 0, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-0002-1', 'DOC-DEMO-0002', '1102001', 'CTA-DEMO-1102001', 'Comercial La Ceiba, S.A. factura A3F2B7C1-2847561930', 1120.00, NULL, 1120.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '01151030001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-0002-2', 'DOC-DEMO-0002', '2102001', 'CTA-DEMO-2102001', 'IVA débito fiscal factura A3F2B7C1-2847561930', NULL, 120.00, -120.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '01151030001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-0002-3', 'DOC-DEMO-0002', '4101001', 'CTA-DEMO-4101001', 'Venta de mercadería factura A3F2B7C1-2847561930', NULL, 1000.00, -1000.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '01151030001.000');

-- purchase of goods (purchase invoice)
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-0003', 'TD-DEMO-FC', 'PM-DEMO-${YEAR}-01', DATE '${YEAR}-01-20', 'B91D4E02', '1539846271', '34567895', 'Importadora Centroamericana de Papel, S.A.', 'DTE:FACT', NULL, NULL, 'Compra de papel bond y cuadernos para la venta', NULL, 560.00, 0, 0, 1, 'GTQ', 60.00, NULL, NULL, '34567895', 1, '1', 'admin', TIMESTAMP '${YEAR}-01-20 15:45:00', '6', 3, 560.00, 0, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-0003-1', 'DOC-DEMO-0003', '5101001', 'CTA-DEMO-5101001', 'Compra de mercadería factura B91D4E02-1539846271', 500.00, NULL, 500.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '01201545001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-0003-2', 'DOC-DEMO-0003', '1103001', 'CTA-DEMO-1103001', 'IVA crédito fiscal factura B91D4E02-1539846271', 60.00, NULL, 60.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '01201545001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-0003-3', 'DOC-DEMO-0003', '2101001', 'CTA-DEMO-2101001', 'Importadora Centroamericana de Papel, S.A.', NULL, 560.00, -560.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '01201545001.000');

-- collection of the sales invoice (cash receipt)
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-0004', 'TD-DEMO-RC', 'PM-DEMO-${YEAR}-02', DATE '${YEAR}-02-05', 'RC', '1', '12345679', 'Comercial La Ceiba, S.A.', NULL, NULL, NULL, 'Cobro de la factura A3F2B7C1-2847561930', NULL, 1120.00, 0, 0, 1, 'GTQ', NULL, NULL, NULL, '12345679', 1, '1', 'admin', TIMESTAMP '${YEAR}-02-05 11:00:00', '0', 1, 0, 0, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-0004-1', 'DOC-DEMO-0004', '1101003', 'CTA-DEMO-1101003', 'Depósito del cobro a Comercial La Ceiba, S.A.', 1120.00, NULL, 1120.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '02051100001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-0004-2', 'DOC-DEMO-0004', '1102001', 'CTA-DEMO-1102001', 'Abono de Comercial La Ceiba, S.A. a la factura A3F2B7C1-2847561930', NULL, 1120.00, -1120.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '02051100001.000');

-- electricity bill (purchase invoice)
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-0005', 'TD-DEMO-FC', 'PM-DEMO-${YEAR}-02', DATE '${YEAR}-02-10', '5C7A90E3', '3390127745', '81357923', 'Distribuidora de Energía del Pacífico, S.A.', 'DTE:FACT', NULL, NULL, 'Servicio de energía eléctrica de enero', NULL, 896.00, 0, 0, 1, 'GTQ', 96.00, NULL, NULL, '81357923', 1, '1', 'admin', TIMESTAMP '${YEAR}-02-10 08:15:00', '6', 2, 0, 896.00, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-0005-1', 'DOC-DEMO-0005', '6101003', 'CTA-DEMO-6101003', 'Energía eléctrica de enero, casa matriz', 800.00, NULL, 800.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '02100815001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-0005-2', 'DOC-DEMO-0005', '1103001', 'CTA-DEMO-1103001', 'IVA crédito fiscal factura 5C7A90E3-3390127745', 96.00, NULL, 96.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '02100815001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-0005-3', 'DOC-DEMO-0005', '2101001', 'CTA-DEMO-2101001', 'Distribuidora de Energía del Pacífico, S.A.', NULL, 896.00, -896.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '02100815001.000');

-- the cash receipt applies the collection to the sales invoice (list 1, receivable)
INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, cxx, descripcion, serie_y_numero, idf_documento_aplicado, aplicado_valor, aplicado_descripcion, cantidad_aplicacion, tasa_de_cambio, valor)
    VALUES ('APL-DEMO-0004-1', 'DOC-DEMO-0004', 1, 'Cobro de la factura A3F2B7C1-2847561930', 'A3F2B7C1-2847561930', 'DOC-DEMO-0002', 1120.00, 'Venta de mercadería al crédito', 1120.00, 1, 1120.00);

-- the electricity bill is the template of its supplier's NIT
INSERT INTO plantillas (id_plantilla, idf_empresa, tipo, nit, idf_documento, idf_documento_contable)
    VALUES ('PLA-DEMO-0001', 'EMP-DEMO', 'NIT', '81357923', NULL, 'DOC-DEMO-0005');

-- ---------------------------------------------------------------------------
-- A second company of admin and mlopez, and a third, inactive one that neither is
-- linked to; a third user with no link row. Keys hold "DEMO2" / "DEMO3".
-- ---------------------------------------------------------------------------
INSERT INTO empresas (id_empresa, nit, nombre, estado, pais, usa_sucursales, mascara_cuenta, nivel_cuentas, idf_moneda_local)
    VALUES ('EMP-DEMO-2', '45678901', 'Servicios Agrícolas del Pacífico, S.A.', 'A', 'GT', 'N', '#-#-##-###', 4, 'GTQ');
INSERT INTO empresas (id_empresa, nit, nombre, estado, pais, usa_sucursales, mascara_cuenta, nivel_cuentas, idf_moneda_local)
    VALUES ('EMP-DEMO-3', '23456787', 'Inversiones El Mirador, S.A.', 'I', 'GT', 'N', '#-#-##-###', 4, 'GTQ');

INSERT INTO usuarios (id_usuario, nombre, estado) VALUES ('cgarcia', 'Carlos Enrique García Ruiz', 'A');

INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('admin', 'EMP-DEMO-2', '9');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('mlopez', 'EMP-DEMO-2', '1');

INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto, nombre)
    VALUES ('PA-DEMO2-${YEAR}', 'EMP-DEMO-2', ${YEAR}, '${YEAR}', 'Ejercicio fiscal ${YEAR}');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO2-${YEAR}-01', 'EMP-DEMO-2', 'PA-DEMO2-${YEAR}', 1, 'Enero ${YEAR}', DATE '${YEAR}-01-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO2-${YEAR}-02', 'EMP-DEMO-2', 'PA-DEMO2-${YEAR}', 2, 'Febrero ${YEAR}', DATE '${YEAR}-02-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO2-${YEAR}-03', 'EMP-DEMO-2', 'PA-DEMO2-${YEAR}', 3, 'Marzo ${YEAR}', DATE '${YEAR}-03-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO2-${YEAR}-04', 'EMP-DEMO-2', 'PA-DEMO2-${YEAR}', 4, 'Abril ${YEAR}', DATE '${YEAR}-04-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO2-${YEAR}-05', 'EMP-DEMO-2', 'PA-DEMO2-${YEAR}', 5, 'Mayo ${YEAR}', DATE '${YEAR}-05-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO2-${YEAR}-06', 'EMP-DEMO-2', 'PA-DEMO2-${YEAR}', 6, 'Junio ${YEAR}', DATE '${YEAR}-06-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO2-${YEAR}-07', 'EMP-DEMO-2', 'PA-DEMO2-${YEAR}', 7, 'Julio ${YEAR}', DATE '${YEAR}-07-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO2-${YEAR}-08', 'EMP-DEMO-2', 'PA-DEMO2-${YEAR}', 8, 'Agosto ${YEAR}', DATE '${YEAR}-08-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO2-${YEAR}-09', 'EMP-DEMO-2', 'PA-DEMO2-${YEAR}', 9, 'Septiembre ${YEAR}', DATE '${YEAR}-09-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO2-${YEAR}-10', 'EMP-DEMO-2', 'PA-DEMO2-${YEAR}', 10, 'Octubre ${YEAR}', DATE '${YEAR}-10-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO2-${YEAR}-11', 'EMP-DEMO-2', 'PA-DEMO2-${YEAR}', 11, 'Noviembre ${YEAR}', DATE '${YEAR}-11-01', 'S', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO2-${YEAR}-12', 'EMP-DEMO-2', 'PA-DEMO2-${YEAR}', 12, 'Diciembre ${YEAR}', DATE '${YEAR}-12-01', 'S', 12);

-- ---------------------------------------------------------------------------
-- Company lookups and access levels: admin is also linked to the inactive
-- company (so the list of active and inactive companies shows it); two monthly
-- notes for each of the other two companies. Keys hold "NM-DEMO2" / "NM-DEMO3".
-- ---------------------------------------------------------------------------
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('admin', 'EMP-DEMO-3', '9');

INSERT INTO notas_mensuales (id_nota, id_empresa, nombre_corto, nombre) VALUES ('NM-DEMO2-01', 'EMP-DEMO-2', 'Planilla', 'Pagar la cuota patronal del IGSS antes del día 20');
INSERT INTO notas_mensuales (id_nota, id_empresa, nombre_corto, nombre) VALUES ('NM-DEMO2-02', 'EMP-DEMO-2', 'Cosecha', 'Registrar las liquidaciones de la cosecha al cierre del mes');
INSERT INTO notas_mensuales (id_nota, id_empresa, nombre_corto, nombre) VALUES ('NM-DEMO3-01', 'EMP-DEMO-3', 'Alquileres', 'Facturar los alquileres de los locales el primer día hábil');
INSERT INTO notas_mensuales (id_nota, id_empresa, nombre_corto, nombre) VALUES ('NM-DEMO3-02', 'EMP-DEMO-3', 'ISO', 'Calcular el Impuesto de Solidaridad del trimestre');

-- ---------------------------------------------------------------------------
-- Master-data lookups. EMP-DEMO-2 gets three document types of its own (no
-- accounts: it has no chart yet) and a closed December of ${YEAR_1}, a period
-- without documents in a fiscal year of its own. EMP-DEMO gets two more purchase
-- invoices of the paper supplier (whose accounts the recommended-account lookup
-- offers for purchases of that NIT), the templates of two document types, a
-- branch the SAT has not numbered yet and two more fixed assets. Keys hold
-- "DEMO2" or "DEMO-MD".
-- ---------------------------------------------------------------------------
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, color_rgb, forma_que_afecta_iva, signo_contable, idf_grupo1, idf_cuentabancaria, idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento, idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, base_cxx, base_cx2, poliza_resumida, solo_cierre_y_apertura, inicial_tipo_fiscal, idf_sucursal, idf_moneda, idf_moneda_base, serie_por_defecto, retiene_isr_compras, modo_valor, bloqueo_sesion, usa_librado, requiere_librado, usa_valor, requiere_valor, usa_tasa_de_cambio, requiere_tasa_de_cambio, usa_nit, requiere_nit, usa_serie, requiere_serie, usa_referencia, requiere_referencia, usa_comentario, requiere_comentario, usa_descripcion, requiere_descripcion, usa_isr, requiere_isr, usa_nombre, requiere_nombre, usa_sucursal, requiere_sucursal, usa_tipo_fiscal, requiere_tipo_fiscal, usa_fecha, requiere_fecha, usa_numero, requiere_numero, usa_cuenta_cuadratica, requiere_cuenta_cuadratica, usa_nit_cxx, requiere_nit_cxx, usa_nit2_cxx, requiere_nit2_cxx, usa_retencion_iva, requiere_retencion_iva, usa_idf_moneda)
    VALUES ('TD-DEMO2-FV', 'EMP-DEMO-2', 'FV', 'Factura de venta de servicios', 'Factura', 'FC', 'N', 'TD-DEMO2-FV', 'A', 13429964, '1', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, -1, 'CB', 'XX', 'N', 'N', 'DTE:FACT', NULL, 'GTQ', 'GTQ', NULL, 0, 1, '2', '0', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'S', '2', 'N', '2', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'S', '2', 'S', '2', 'S', '2', 'S', '0', 'N', '2', 'N', '0', 'N', '0', 'N', '2');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, color_rgb, forma_que_afecta_iva, signo_contable, idf_grupo1, idf_cuentabancaria, idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento, idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, base_cxx, base_cx2, poliza_resumida, solo_cierre_y_apertura, inicial_tipo_fiscal, idf_sucursal, idf_moneda, idf_moneda_base, serie_por_defecto, retiene_isr_compras, modo_valor, bloqueo_sesion, usa_librado, requiere_librado, usa_valor, requiere_valor, usa_tasa_de_cambio, requiere_tasa_de_cambio, usa_nit, requiere_nit, usa_serie, requiere_serie, usa_referencia, requiere_referencia, usa_comentario, requiere_comentario, usa_descripcion, requiere_descripcion, usa_isr, requiere_isr, usa_nombre, requiere_nombre, usa_sucursal, requiere_sucursal, usa_tipo_fiscal, requiere_tipo_fiscal, usa_fecha, requiere_fecha, usa_numero, requiere_numero, usa_cuenta_cuadratica, requiere_cuenta_cuadratica, usa_nit_cxx, requiere_nit_cxx, usa_nit2_cxx, requiere_nit2_cxx, usa_retencion_iva, requiere_retencion_iva, usa_idf_moneda)
    VALUES ('TD-DEMO2-FC', 'EMP-DEMO-2', 'FC', 'Factura de compra', 'Factura de compra', 'FC', 'N', 'TD-DEMO2-FC', 'A', 16770508, '6', -1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, -1, NULL, 'PB', 'XX', 'N', 'N', 'DTE:FACT', NULL, 'GTQ', 'GTQ', NULL, 1, 1, '2', '0', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'S', '2', 'N', '2', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'N', '2', 'S', '2', 'S', '2', 'S', '0', 'N', '2', 'N', '0', 'N', '2', 'N', '2');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, color_rgb, forma_que_afecta_iva, signo_contable, idf_grupo1, idf_cuentabancaria, idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento, idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, base_cxx, base_cx2, poliza_resumida, solo_cierre_y_apertura, inicial_tipo_fiscal, idf_sucursal, idf_moneda, idf_moneda_base, serie_por_defecto, retiene_isr_compras, modo_valor, bloqueo_sesion, usa_librado, requiere_librado, usa_valor, requiere_valor, usa_tasa_de_cambio, requiere_tasa_de_cambio, usa_nit, requiere_nit, usa_serie, requiere_serie, usa_referencia, requiere_referencia, usa_comentario, requiere_comentario, usa_descripcion, requiere_descripcion, usa_isr, requiere_isr, usa_nombre, requiere_nombre, usa_sucursal, requiere_sucursal, usa_tipo_fiscal, requiere_tipo_fiscal, usa_fecha, requiere_fecha, usa_numero, requiere_numero, usa_cuenta_cuadratica, requiere_cuenta_cuadratica, usa_nit_cxx, requiere_nit_cxx, usa_nit2_cxx, requiere_nit2_cxx, usa_retencion_iva, requiere_retencion_iva, usa_idf_moneda)
    VALUES ('TD-DEMO2-PD', 'EMP-DEMO-2', 'PD', 'Partida de diario', 'Partida de diario', '', 'N', 'TD-DEMO2-PD', 'A', 16119285, '0', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'XX', 'XX', 'N', 'N', NULL, NULL, 'GTQ', 'GTQ', NULL, 0, 1, '2', '0', 'N', '2', 'N', '2', 'N', '2', 'N', '0', 'N', '2', 'N', '2', 'N', '2', 'S', '0', 'N', '2', 'N', '0', 'N', '0', 'N', '2', 'S', '1', 'N', '0', 'N', 'N', 'N', 'N', 'N', '0', 'N', '2');

INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto, nombre)
    VALUES ('PA-DEMO2-${YEAR_1}', 'EMP-DEMO-2', ${YEAR_1}, '${YEAR_1}', 'Ejercicio fiscal ${YEAR_1}');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO2-${YEAR_1}-12', 'EMP-DEMO-2', 'PA-DEMO2-${YEAR_1}', 12, 'Diciembre ${YEAR_1}', DATE '${YEAR_1}-12-01', 'N', 12);

-- two purchases of office supplies from the paper supplier (its third and fourth
-- documents of the type, after DOC-DEMO-0003)
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-MD-01', 'TD-DEMO-FC', 'PM-DEMO-${YEAR}-02', DATE '${YEAR}-02-12', 'C4E81A27', '2210938475', '34567895', 'Importadora Centroamericana de Papel, S.A.', 'DTE:FACT', NULL, NULL, 'Compra de papelería para la oficina', NULL, 560.00, 0, 0, 1, 'GTQ', 60.00, NULL, NULL, '34567895', 1, '1', 'admin', TIMESTAMP '${YEAR}-02-12 09:20:00', '6', 3, 560.00, 0, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-MD-01-1', 'DOC-DEMO-MD-01', '6101006', 'CTA-DEMO-6101006', 'Papelería para la oficina factura C4E81A27-2210938475', 500.00, NULL, 500.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '02120920001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-MD-01-2', 'DOC-DEMO-MD-01', '1103001', 'CTA-DEMO-1103001', 'IVA crédito fiscal factura C4E81A27-2210938475', 60.00, NULL, 60.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '02120920001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-MD-01-3', 'DOC-DEMO-MD-01', '2101001', 'CTA-DEMO-2101001', 'Importadora Centroamericana de Papel, S.A.', NULL, 560.00, -560.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '02120920001.000');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-MD-02', 'TD-DEMO-FC', 'PM-DEMO-${YEAR}-02', DATE '${YEAR}-02-20', 'D07B3C59', '3187264509', '34567895', 'Importadora Centroamericana de Papel, S.A.', 'DTE:FACT', NULL, NULL, 'Compra de tóner y folders para la oficina', NULL, 280.00, 0, 0, 1, 'GTQ', 30.00, NULL, NULL, '34567895', 1, '1', 'admin', TIMESTAMP '${YEAR}-02-20 14:05:00', '6', 4, 280.00, 0, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-MD-02-1', 'DOC-DEMO-MD-02', '6101006', 'CTA-DEMO-6101006', 'Tóner y folders factura D07B3C59-3187264509', 250.00, NULL, 250.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '02201405001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-MD-02-2', 'DOC-DEMO-MD-02', '1103001', 'CTA-DEMO-1103001', 'IVA crédito fiscal factura D07B3C59-3187264509', 30.00, NULL, 30.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '02201405001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-MD-02-3', 'DOC-DEMO-MD-02', '2101001', 'CTA-DEMO-2101001', 'Importadora Centroamericana de Papel, S.A.', NULL, 280.00, -280.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '02201405001.000');

-- the templates of the purchase and the sales invoice types
INSERT INTO plantillas (id_plantilla, idf_empresa, tipo, nit, idf_documento, idf_documento_contable)
    VALUES ('PLA-DEMO-MD-FC', 'EMP-DEMO', 'TIPO', NULL, 'TD-DEMO-FC', 'DOC-DEMO-MD-01');
INSERT INTO plantillas (id_plantilla, idf_empresa, tipo, nit, idf_documento, idf_documento_contable)
    VALUES ('PLA-DEMO-MD-FV', 'EMP-DEMO', 'TIPO', NULL, 'TD-DEMO-FV', 'DOC-DEMO-0002');

-- a warehouse whose establishment number the SAT has not given yet
INSERT INTO sucursales (id_sucursal, id_empresa, sucursal, nombre_corto, nombre, direccion)
    VALUES ('SUC-DEMO-MD-3', 'EMP-DEMO', NULL, 'Escuintla', 'Bodega Escuintla', 'Km. 58 carretera al Pacífico, Escuintla');

INSERT INTO activos_fijos (id_activo_fijo, idf_empresa, codigo, nombre, nombre_corto, descripcion, codigo_grupo, fecha_de_adquisicion, costo, valor_residual, vida_util_meses, idf_cta_depacumulada, idf_cta_gasto)
    VALUES ('AF-DEMO-MD-003', 'EMP-DEMO', 'VEH-001', 'Camión de reparto Isuzu', 'Camión', 'Camión de 3.5 toneladas para la ruta de occidente', 'VEH', DATE '${YEAR}-01-10', 185000, 20000, 60, 'CTA-DEMO-1202003', 'CTA-DEMO-6101008');
INSERT INTO activos_fijos (id_activo_fijo, idf_empresa, codigo, nombre, nombre_corto, descripcion, codigo_grupo, fecha_de_adquisicion, costo, valor_residual, vida_util_meses, idf_cta_depacumulada, idf_cta_gasto)
    VALUES ('AF-DEMO-MD-004', 'EMP-DEMO', 'EQC-002', 'Impresora multifuncional láser', 'Impresora', 'Impresora del área de facturación', 'EQC', DATE '${YEAR}-01-15', 4200, 0, 36, 'CTA-DEMO-1202002', 'CTA-DEMO-6101008');

-- ---------------------------------------------------------------------------
-- Master-data lookups: a blocked account, SAT accounts with accented names, a
-- client known by a trade name unlike its legal name and an inactive document
-- type. Keys hold "DEMO-SEL". Already above: "Energía eléctrica" (6101003) is
-- used in February only, and the cheque type PP has a bank account.
-- ---------------------------------------------------------------------------
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-SEL-1101005', 'EMP-DEMO', '1101005', 'Fondo fijo de la sucursal Xela (cerrado)', '1-1-01-005', 'N', 'S', 4, 'A');

INSERT INTO cuentas_sat (id_cuenta_sat, idf_empresa, n1_nombre, n2_nombre, n3_nombre) VALUES ('SAT-DEMO-SEL-05', 'EMP-DEMO', 'Activo', 'Activo corriente', 'Crédito fiscal del IVA');
INSERT INTO cuentas_sat (id_cuenta_sat, idf_empresa, n1_nombre, n2_nombre, n3_nombre) VALUES ('SAT-DEMO-SEL-06', 'EMP-DEMO', 'Activo', 'Activo no corriente', 'Depreciación acumulada de propiedad, planta y equipo');
INSERT INTO cuentas_sat (id_cuenta_sat, idf_empresa, n1_nombre, n2_nombre, n3_nombre) VALUES ('SAT-DEMO-SEL-07', 'EMP-DEMO', 'Pasivo', 'Pasivo corriente', 'Débito fiscal del IVA por pagar');
INSERT INTO cuentas_sat (id_cuenta_sat, idf_empresa, n1_nombre, n2_nombre, n3_nombre) VALUES ('SAT-DEMO-SEL-08', 'EMP-DEMO', 'Gastos', 'Gastos de administración', 'Energía eléctrica, teléfono y agua');

INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial, direccion, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
    VALUES ('EMP-DEMO', '48593729', 'Corporación Agroindustrial Xelajú, S.A.', 'Café Los Altos', '14 avenida 3-21, zona 3, Quetzaltenango', 'S', 'N', 'N', 'N', 'N');

INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, color_rgb, forma_que_afecta_iva, signo_contable, idf_grupo1, base_cxx, base_cx2)
    VALUES ('TD-DEMO-SEL-FEX', 'EMP-DEMO', 'FEX', 'Factura de exportación (descontinuada)', 'Factura de exportación', 'FC', 'N', 'TD-DEMO-SEL-FEX', 'I', 14408667, '1', 1, 'GR-DEMO-VEN', 'CB', 'XX');

-- ---------------------------------------------------------------------------
-- Accounting-document lookups: a closed period, December ${YEAR_1} (its fiscal
-- year holds that one month), with its closing entry; and in March ${YEAR}
-- three journal entries, sales and purchase invoices with and without a balance
-- for two clients (12345679, 3141592K) and two suppliers (34567895, 70123454),
-- and the receipt and payments that apply to them (list 1). The balance of a
-- document is its valor less what applications apply to it: DOC-DEMO-0002 and
-- DOC-DEMO-0003 of January are then fully applied too. Keys hold "DEMO-DOCS".
-- ---------------------------------------------------------------------------
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto, nombre)
    VALUES ('PA-DEMO-DOCS-${YEAR_1}', 'EMP-DEMO', ${YEAR_1}, '${YEAR_1}', 'Ejercicio fiscal ${YEAR_1}');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO-DOCS-${YEAR_1}-12', 'EMP-DEMO', 'PA-DEMO-DOCS-${YEAR_1}', 12, 'Diciembre ${YEAR_1}', DATE '${YEAR_1}-12-01', 'N', 12);

-- the closing entry of the closed period
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-DOCS-CIERRE', 'TD-DEMO-PD', 'PM-DEMO-DOCS-${YEAR_1}-12', DATE '${YEAR_1}-12-31', 'PD', '1', NULL, NULL, NULL, NULL, NULL, 'Cierre de cuentas de resultados', NULL, 4500.00, 0, 0, 1, 'GTQ', NULL, NULL, NULL, NULL, 1, '1', 'admin', TIMESTAMP '${YEAR_1}-12-31 09:00:00', '0', 1, 0.00, 0.00, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CIERRE-1', 'DOC-DEMO-DOCS-CIERRE', '4101001', 'CTA-DEMO-4101001', 'Cierre de ventas', 4500.00, NULL, 4500.00, SUBSTRING('${YEAR_1}' FROM 3 FOR 2) || '12310900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CIERRE-2', 'DOC-DEMO-DOCS-CIERRE', '3101001', 'CTA-DEMO-3101001', 'Resultado del ejercicio', NULL, 4500.00, -4500.00, SUBSTRING('${YEAR_1}' FROM 3 FOR 2) || '12310900001.000');

-- three journal entries of March
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-DOCS-PD-1', 'TD-DEMO-PD', 'PM-DEMO-${YEAR}-03', DATE '${YEAR}-03-02', 'PD', '1', NULL, NULL, NULL, NULL, NULL, 'Depósito de fondos de caja chica', NULL, 1500.00, 0, 0, 1, 'GTQ', NULL, NULL, NULL, NULL, 1, '1', 'admin', TIMESTAMP '${YEAR}-03-02 09:00:00', '0', 1, 0.00, 0.00, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-PD-1-1', 'DOC-DEMO-DOCS-PD-1', '1101003', 'CTA-DEMO-1101003', 'Depósito de caja chica', 1500.00, NULL, 1500.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03020900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-PD-1-2', 'DOC-DEMO-DOCS-PD-1', '1101001', 'CTA-DEMO-1101001', 'Caja general', NULL, 1500.00, -1500.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03020900001.000');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-DOCS-PD-2', 'TD-DEMO-PD', 'PM-DEMO-${YEAR}-03', DATE '${YEAR}-03-09', 'PD', '2', NULL, NULL, NULL, 'Banco Industrial', NULL, 'Traslado entre cuentas bancarias', NULL, 5000.00, 0, 0, 1, 'GTQ', NULL, NULL, NULL, NULL, 1, '1', 'admin', TIMESTAMP '${YEAR}-03-09 09:00:00', '0', 2, 0.00, 0.00, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-PD-2-1', 'DOC-DEMO-DOCS-PD-2', '1101001', 'CTA-DEMO-1101001', 'Ingreso a caja general', 5000.00, NULL, 5000.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03090900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-PD-2-2', 'DOC-DEMO-DOCS-PD-2', '1101003', 'CTA-DEMO-1101003', 'Retiro del Banco Industrial', NULL, 5000.00, -5000.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03090900001.000');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-DOCS-PD-3', 'TD-DEMO-PD', 'PM-DEMO-${YEAR}-03', DATE '${YEAR}-03-16', 'PD', '3', NULL, NULL, NULL, NULL, NULL, 'Ajuste de inventario por conteo físico', NULL, 250.00, 0, 0, 1, 'GTQ', NULL, NULL, NULL, NULL, 1, '1', 'admin', TIMESTAMP '${YEAR}-03-16 09:00:00', '0', 3, 0.00, 0.00, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-PD-3-1', 'DOC-DEMO-DOCS-PD-3', '5101002', 'CTA-DEMO-5101002', 'Faltante de inventario', 250.00, NULL, 250.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03160900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-PD-3-2', 'DOC-DEMO-DOCS-PD-3', '1104001', 'CTA-DEMO-1104001', 'Inventario de mercadería', NULL, 250.00, -250.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03160900001.000');

-- sales invoices: 12345679 keeps a balance; of 3141592K one keeps part of it, one none
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-DOCS-CXC-1', 'TD-DEMO-FV', 'PM-DEMO-${YEAR}-03', DATE '${YEAR}-03-04', 'C4D1E2F3', '1029384756', '12345679', 'Comercial La Ceiba, S.A.', 'DTE:FACT', NULL, NULL, 'Venta de cuadernos al crédito', NULL, 560.00, 0, 0, 1, 'GTQ', 60.00, '1', 'SUC-DEMO-1', '12345679', 1, '1', 'admin', TIMESTAMP '${YEAR}-03-04 09:00:00', '1', 4, 560.00, 0.00, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXC-1-1', 'DOC-DEMO-DOCS-CXC-1', '1102001', 'CTA-DEMO-1102001', 'Comercial La Ceiba, S.A. factura C4D1E2F3-1029384756', 560.00, NULL, 560.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03040900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXC-1-2', 'DOC-DEMO-DOCS-CXC-1', '2102001', 'CTA-DEMO-2102001', 'IVA débito fiscal factura C4D1E2F3-1029384756', NULL, 60.00, -60.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03040900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXC-1-3', 'DOC-DEMO-DOCS-CXC-1', '4101001', 'CTA-DEMO-4101001', 'Venta de mercadería factura C4D1E2F3-1029384756', NULL, 500.00, -500.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03040900001.000');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-DOCS-CXC-2', 'TD-DEMO-FV', 'PM-DEMO-${YEAR}-03', DATE '${YEAR}-03-05', 'C4D1E2F3', '1029384757', '3141592K', 'Ferretería y Materiales El Progreso, S.A.', 'DTE:FACT', NULL, NULL, 'Venta de papelería de oficina al crédito', NULL, 3360.00, 0, 0, 1, 'GTQ', 360.00, '1', 'SUC-DEMO-1', '3141592K', 1, '1', 'admin', TIMESTAMP '${YEAR}-03-05 09:00:00', '1', 5, 3360.00, 0.00, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXC-2-1', 'DOC-DEMO-DOCS-CXC-2', '1102001', 'CTA-DEMO-1102001', 'Ferretería y Materiales El Progreso, S.A. factura C4D1E2F3-1029384757', 3360.00, NULL, 3360.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03050900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXC-2-2', 'DOC-DEMO-DOCS-CXC-2', '2102001', 'CTA-DEMO-2102001', 'IVA débito fiscal factura C4D1E2F3-1029384757', NULL, 360.00, -360.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03050900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXC-2-3', 'DOC-DEMO-DOCS-CXC-2', '4101001', 'CTA-DEMO-4101001', 'Venta de mercadería factura C4D1E2F3-1029384757', NULL, 3000.00, -3000.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03050900001.000');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-DOCS-CXC-3', 'TD-DEMO-FV', 'PM-DEMO-${YEAR}-03', DATE '${YEAR}-03-06', 'C4D1E2F3', '1029384758', '3141592K', 'Ferretería y Materiales El Progreso, S.A.', 'DTE:FACT', NULL, NULL, 'Venta de útiles escolares al crédito', NULL, 1120.00, 0, 0, 1, 'GTQ', 120.00, '1', 'SUC-DEMO-1', '3141592K', 1, '1', 'admin', TIMESTAMP '${YEAR}-03-06 09:00:00', '1', 6, 1120.00, 0.00, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXC-3-1', 'DOC-DEMO-DOCS-CXC-3', '1102001', 'CTA-DEMO-1102001', 'Ferretería y Materiales El Progreso, S.A. factura C4D1E2F3-1029384758', 1120.00, NULL, 1120.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03060900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXC-3-2', 'DOC-DEMO-DOCS-CXC-3', '2102001', 'CTA-DEMO-2102001', 'IVA débito fiscal factura C4D1E2F3-1029384758', NULL, 120.00, -120.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03060900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXC-3-3', 'DOC-DEMO-DOCS-CXC-3', '4101001', 'CTA-DEMO-4101001', 'Venta de mercadería factura C4D1E2F3-1029384758', NULL, 1000.00, -1000.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03060900001.000');

-- purchase invoices: 34567895 keeps a balance; of 70123454 one keeps it, one none
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-DOCS-CXP-1', 'TD-DEMO-FC', 'PM-DEMO-${YEAR}-03', DATE '${YEAR}-03-10', '9A8B7C6D', '5647382910', '34567895', 'Importadora Centroamericana de Papel, S.A.', 'DTE:FACT', NULL, NULL, 'Compra de resmas de papel', NULL, 1680.00, 0, 0, 1, 'GTQ', 180.00, NULL, NULL, '34567895', 1, '1', 'admin', TIMESTAMP '${YEAR}-03-10 09:00:00', '6', 7, 1680.00, 0.00, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXP-1-1', 'DOC-DEMO-DOCS-CXP-1', '5101001', 'CTA-DEMO-5101001', 'Compra de resmas de papel factura 9A8B7C6D-5647382910', 1500.00, NULL, 1500.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03100900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXP-1-2', 'DOC-DEMO-DOCS-CXP-1', '1103001', 'CTA-DEMO-1103001', 'IVA crédito fiscal factura 9A8B7C6D-5647382910', 180.00, NULL, 180.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03100900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXP-1-3', 'DOC-DEMO-DOCS-CXP-1', '2101001', 'CTA-DEMO-2101001', 'Importadora Centroamericana de Papel, S.A.', NULL, 1680.00, -1680.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03100900001.000');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-DOCS-CXP-2', 'TD-DEMO-FC', 'PM-DEMO-${YEAR}-03', DATE '${YEAR}-03-11', 'E1F2A3B4', '7788990011', '70123454', 'Transportes Rápidos del Altiplano, S.A.', 'DTE:FACT', NULL, NULL, 'Flete de mercadería de febrero', NULL, 2800.00, 0, 0, 1, 'GTQ', 300.00, NULL, NULL, '70123454', 1, '1', 'admin', TIMESTAMP '${YEAR}-03-11 09:00:00', '6', 8, 0.00, 2800.00, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXP-2-1', 'DOC-DEMO-DOCS-CXP-2', '5101001', 'CTA-DEMO-5101001', 'Flete de mercadería de febrero factura E1F2A3B4-7788990011', 2500.00, NULL, 2500.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03110900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXP-2-2', 'DOC-DEMO-DOCS-CXP-2', '1103001', 'CTA-DEMO-1103001', 'IVA crédito fiscal factura E1F2A3B4-7788990011', 300.00, NULL, 300.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03110900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXP-2-3', 'DOC-DEMO-DOCS-CXP-2', '2101001', 'CTA-DEMO-2101001', 'Transportes Rápidos del Altiplano, S.A.', NULL, 2800.00, -2800.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03110900001.000');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-DOCS-CXP-3', 'TD-DEMO-FC', 'PM-DEMO-${YEAR}-03', DATE '${YEAR}-03-12', 'E1F2A3B4', '7788990012', '70123454', 'Transportes Rápidos del Altiplano, S.A.', 'DTE:FACT', NULL, NULL, 'Flete de mercadería de marzo', NULL, 1120.00, 0, 0, 1, 'GTQ', 120.00, NULL, NULL, '70123454', 1, '1', 'admin', TIMESTAMP '${YEAR}-03-12 09:00:00', '6', 9, 0.00, 1120.00, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXP-3-1', 'DOC-DEMO-DOCS-CXP-3', '5101001', 'CTA-DEMO-5101001', 'Flete de mercadería de marzo factura E1F2A3B4-7788990012', 1000.00, NULL, 1000.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03120900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXP-3-2', 'DOC-DEMO-DOCS-CXP-3', '1103001', 'CTA-DEMO-1103001', 'IVA crédito fiscal factura E1F2A3B4-7788990012', 120.00, NULL, 120.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03120900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-CXP-3-3', 'DOC-DEMO-DOCS-CXP-3', '2101001', 'CTA-DEMO-2101001', 'Transportes Rápidos del Altiplano, S.A.', NULL, 1120.00, -1120.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03120900001.000');

-- the receipt from 3141592K and the payments to both suppliers
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-DOCS-RC-1', 'TD-DEMO-RC', 'PM-DEMO-${YEAR}-03', DATE '${YEAR}-03-20', 'RC', '2', '3141592K', 'Ferretería y Materiales El Progreso, S.A.', NULL, NULL, NULL, 'Cobro parcial de facturas de marzo', NULL, 2120.00, 0, 0, 1, 'GTQ', NULL, NULL, NULL, '3141592K', 1, '1', 'admin', TIMESTAMP '${YEAR}-03-20 09:00:00', '0', 10, 0.00, 0.00, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-RC-1-1', 'DOC-DEMO-DOCS-RC-1', '1101003', 'CTA-DEMO-1101003', 'Depósito del cobro a Ferretería y Materiales El Progreso, S.A.', 2120.00, NULL, 2120.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03200900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-RC-1-2', 'DOC-DEMO-DOCS-RC-1', '1102001', 'CTA-DEMO-1102001', 'Abono de Ferretería y Materiales El Progreso, S.A.', NULL, 2120.00, -2120.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03200900001.000');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-DOCS-PP-1', 'TD-DEMO-PP', 'PM-DEMO-${YEAR}-03', DATE '${YEAR}-03-25', 'PP', '1', '70123454', 'Transportes Rápidos del Altiplano, S.A.', NULL, 'Transportes Rápidos del Altiplano, S.A.', NULL, 'Pago del flete de febrero', NULL, 2800.00, 0, 0, 1, 'GTQ', NULL, NULL, NULL, '70123454', 1, '1', 'admin', TIMESTAMP '${YEAR}-03-25 09:00:00', '0', 11, 0.00, 0.00, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-PP-1-1', 'DOC-DEMO-DOCS-PP-1', '2101001', 'CTA-DEMO-2101001', 'Pago a Transportes Rápidos del Altiplano, S.A.', 2800.00, NULL, 2800.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03250900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-PP-1-2', 'DOC-DEMO-DOCS-PP-1', '1101003', 'CTA-DEMO-1101003', 'Cheque del Banco Industrial', NULL, 2800.00, -2800.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03250900001.000');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-DOCS-PP-2', 'TD-DEMO-PP', 'PM-DEMO-${YEAR}-03', DATE '${YEAR}-03-26', 'PP', '2', '34567895', 'Importadora Centroamericana de Papel, S.A.', NULL, 'Importadora Centroamericana de Papel, S.A.', NULL, 'Pago de la factura de enero', NULL, 560.00, 0, 0, 1, 'GTQ', NULL, NULL, NULL, '34567895', 1, '1', 'admin', TIMESTAMP '${YEAR}-03-26 09:00:00', '0', 12, 0.00, 0.00, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-PP-2-1', 'DOC-DEMO-DOCS-PP-2', '2101001', 'CTA-DEMO-2101001', 'Pago a Importadora Centroamericana de Papel, S.A.', 560.00, NULL, 560.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03260900001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-DOCS-PP-2-2', 'DOC-DEMO-DOCS-PP-2', '1101003', 'CTA-DEMO-1101003', 'Cheque del Banco Industrial', NULL, 560.00, -560.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '03260900001.000');
INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, cxx, descripcion, serie_y_numero, idf_documento_aplicado, aplicado_valor, aplicado_descripcion, cantidad_aplicacion, tasa_de_cambio, valor)
    VALUES ('APL-DEMO-DOCS-RC-1-1', 'DOC-DEMO-DOCS-RC-1', 1, 'Abono a la factura C4D1E2F3-1029384757', 'C4D1E2F3-1029384757', 'DOC-DEMO-DOCS-CXC-2', 3360.00, 'Venta de papelería de oficina al crédito', 1000.00, 1, 1000.00);
INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, cxx, descripcion, serie_y_numero, idf_documento_aplicado, aplicado_valor, aplicado_descripcion, cantidad_aplicacion, tasa_de_cambio, valor)
    VALUES ('APL-DEMO-DOCS-RC-1-2', 'DOC-DEMO-DOCS-RC-1', 1, 'Cobro de la factura C4D1E2F3-1029384758', 'C4D1E2F3-1029384758', 'DOC-DEMO-DOCS-CXC-3', 1120.00, 'Venta de útiles escolares al crédito', 1120.00, 1, 1120.00);
INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, cxx, descripcion, serie_y_numero, idf_documento_aplicado, aplicado_valor, aplicado_descripcion, cantidad_aplicacion, tasa_de_cambio, valor)
    VALUES ('APL-DEMO-DOCS-PP-1-1', 'DOC-DEMO-DOCS-PP-1', 1, 'Pago de la factura E1F2A3B4-7788990011', 'E1F2A3B4-7788990011', 'DOC-DEMO-DOCS-CXP-2', 2800.00, 'Flete de mercadería de febrero', 2800.00, 1, 2800.00);
INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, cxx, descripcion, serie_y_numero, idf_documento_aplicado, aplicado_valor, aplicado_descripcion, cantidad_aplicacion, tasa_de_cambio, valor)
    VALUES ('APL-DEMO-DOCS-PP-2-1', 'DOC-DEMO-DOCS-PP-2', 1, 'Pago de la factura B91D4E02-1539846271', 'B91D4E02-1539846271', 'DOC-DEMO-0003', 560.00, 'Compra de papel bond y cuadernos para la venta', 560.00, 1, 560.00);

-- ---------------------------------------------------------------------------
-- Smart search: an accented client, José Pérez, with a cash sale of April
-- ${YEAR}; a sale of goods on consignment to Comercial La Ceiba in April; a
-- client of the second company (Finca La Esperanza) with a document of its own;
-- and a document naming the same client in the inactive third company (its own
-- fiscal year ${YEAR_2} and document type), which "@" must not list. Keys hold
-- "DEMO-BI", "DEMO2-BI" or "DEMO3-BI".
-- ---------------------------------------------------------------------------
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial, direccion, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
    VALUES ('EMP-DEMO', '76543218', 'José Pérez', 'Tienda Don José', '5a. calle 3-40, zona 1, Antigua Guatemala', 'S', 'N', 'N', 'N', 'N');

INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-BI-01', 'TD-DEMO-FV', 'PM-DEMO-${YEAR}-04', DATE '${YEAR}-04-08', 'E7F1A9C3', '1548203967', '76543218', 'José Pérez', 'DTE:FACT', NULL, NULL, 'Venta de mercadería al contado', NULL, 224.00, 0, 0, 1, 'GTQ', 24.00, '1', 'SUC-DEMO-1', '76543218', 1, '1', 'admin', TIMESTAMP '${YEAR}-04-08 10:15:00', '1', 1, 224.00, 0, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-BI-01-1', 'DOC-DEMO-BI-01', '1101001', 'CTA-DEMO-1101001', 'Cobro al contado a José Pérez', 224.00, NULL, 224.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '04081015001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-BI-01-2', 'DOC-DEMO-BI-01', '2102001', 'CTA-DEMO-2102001', 'IVA débito fiscal factura E7F1A9C3-1548203967', NULL, 24.00, -24.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '04081015001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-BI-01-3', 'DOC-DEMO-BI-01', '4101001', 'CTA-DEMO-4101001', 'Venta de mercadería factura E7F1A9C3-1548203967', NULL, 200.00, -200.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '04081015001.000');

INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, librado, referencia, descripcion, comentario, valor, retencion_isr, retencion_iva, tasa_de_cambio, idf_moneda, xml_iva, sucursal, idf_sucursal, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO-BI-02', 'TD-DEMO-FV', 'PM-DEMO-${YEAR}-04', DATE '${YEAR}-04-15', 'E7F1A9C3', '1548203968', '12345679', 'Comercial La Ceiba, S.A.', 'DTE:FACT', NULL, NULL, 'Venta de abarrotes en consignación', NULL, 2240.00, 0, 0, 1, 'GTQ', 240.00, '1', 'SUC-DEMO-1', '12345679', 1, '1', 'admin', TIMESTAMP '${YEAR}-04-15 16:40:00', '1', 2, 2240.00, 0, 0, 0, 0, 0);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-BI-02-1', 'DOC-DEMO-BI-02', '1102001', 'CTA-DEMO-1102001', 'Comercial La Ceiba, S.A. factura E7F1A9C3-1548203968', 2240.00, NULL, 2240.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '04151640001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-BI-02-2', 'DOC-DEMO-BI-02', '2102001', 'CTA-DEMO-2102001', 'IVA débito fiscal factura E7F1A9C3-1548203968', NULL, 240.00, -240.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '04151640001.000');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
    VALUES ('DET-DEMO-BI-02-3', 'DOC-DEMO-BI-02', '4101001', 'CTA-DEMO-4101001', 'Venta de mercadería factura E7F1A9C3-1548203968', NULL, 2000.00, -2000.00, SUBSTRING('${YEAR}' FROM 3 FOR 2) || '04151640001.000');

-- the second company: a client and its invoice (the company has no chart, so no lines)
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial, direccion, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
    VALUES ('EMP-DEMO-2', '58291733', 'Finca La Esperanza, S.A.', 'Finca La Esperanza', 'Km. 92 carretera a Mazatenango, Suchitepéquez', 'S', 'N', 'N', 'N', 'N');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, tipo_fiscal, descripcion, valor, tasa_de_cambio, idf_moneda, xml_iva, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia, bienes, servicios, combustibles, otros_impuestos, exportaciones, importaciones)
    VALUES ('DOC-DEMO2-BI-01', 'TD-DEMO2-FV', 'PM-DEMO2-${YEAR}-02', DATE '${YEAR}-02-18', 'F3B9C2D1', '2093847561', '58291733', 'Finca La Esperanza, S.A.', 'DTE:FACT', 'Servicio de fumigación de la cosecha', 5600.00, 1, 'GTQ', 600.00, '58291733', 1, '1', 'mlopez', TIMESTAMP '${YEAR}-02-18 08:30:00', '1', 1, 0, 5600.00, 0, 0, 0, 0);

-- the inactive third company: a fiscal year, a journal type and a document
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto, nombre)
    VALUES ('PA-DEMO3-BI-${YEAR_2}', 'EMP-DEMO-3', ${YEAR_2}, '${YEAR_2}', 'Ejercicio fiscal ${YEAR_2}');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-DEMO3-BI-${YEAR_2}-12', 'EMP-DEMO-3', 'PA-DEMO3-BI-${YEAR_2}', 12, 'Diciembre ${YEAR_2}', DATE '${YEAR_2}-12-01', 'N', 12);
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, forma_que_afecta_iva, signo_contable, base_cxx, base_cx2)
    VALUES ('TD-DEMO3-BI-PD', 'EMP-DEMO-3', 'PD', 'Partida de diario', 'Partida de diario', '', 'N', 'TD-DEMO3-BI-PD', 'A', '0', 1, 'XX', 'XX');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, tasa_de_cambio, idf_moneda, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia)
    VALUES ('DOC-DEMO3-BI-01', 'TD-DEMO3-BI-PD', 'PM-DEMO3-BI-${YEAR_2}-12', DATE '${YEAR_2}-12-15', 'PD', '1', '58291733', 'Finca La Esperanza, S.A.', 'Alquiler de bodega a Finca La Esperanza', 3000.00, 1, 'GTQ', 1, '1', 'admin', TIMESTAMP '${YEAR_2}-12-15 11:00:00', '0', 1);

-- Small-taxpayer reclassification: the fiscal year 2013 of EMP-DEMO-2, its
-- twelve periods (closed), four note types, a client and three suppliers (one a
-- small taxpayer) and ten documents covering the reclassification codes: FC (a
-- sales invoice, a purchase invoice of a regular supplier, a journal entry), FCE
-- (a long series on a sales invoice and on a small taxpayer's invoice), FPC (a
-- small taxpayer's invoice), NC (credit notes and a sales debit note) and ND (a
-- purchase debit note). None has a code yet. Keys hold "RECL".
-- ---------------------------------------------------------------------------
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto, nombre)
    VALUES ('PA-RECL-DEMO2-2013', 'EMP-DEMO-2', 2013, '2013', 'Ejercicio fiscal 2013');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-RECL-DEMO2-2013-01', 'EMP-DEMO-2', 'PA-RECL-DEMO2-2013', 1, 'Enero 2013', DATE '2013-01-01', 'N', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-RECL-DEMO2-2013-02', 'EMP-DEMO-2', 'PA-RECL-DEMO2-2013', 2, 'Febrero 2013', DATE '2013-02-01', 'N', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-RECL-DEMO2-2013-03', 'EMP-DEMO-2', 'PA-RECL-DEMO2-2013', 3, 'Marzo 2013', DATE '2013-03-01', 'N', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-RECL-DEMO2-2013-04', 'EMP-DEMO-2', 'PA-RECL-DEMO2-2013', 4, 'Abril 2013', DATE '2013-04-01', 'N', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-RECL-DEMO2-2013-05', 'EMP-DEMO-2', 'PA-RECL-DEMO2-2013', 5, 'Mayo 2013', DATE '2013-05-01', 'N', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-RECL-DEMO2-2013-06', 'EMP-DEMO-2', 'PA-RECL-DEMO2-2013', 6, 'Junio 2013', DATE '2013-06-01', 'N', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-RECL-DEMO2-2013-07', 'EMP-DEMO-2', 'PA-RECL-DEMO2-2013', 7, 'Julio 2013', DATE '2013-07-01', 'N', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-RECL-DEMO2-2013-08', 'EMP-DEMO-2', 'PA-RECL-DEMO2-2013', 8, 'Agosto 2013', DATE '2013-08-01', 'N', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-RECL-DEMO2-2013-09', 'EMP-DEMO-2', 'PA-RECL-DEMO2-2013', 9, 'Septiembre 2013', DATE '2013-09-01', 'N', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-RECL-DEMO2-2013-10', 'EMP-DEMO-2', 'PA-RECL-DEMO2-2013', 10, 'Octubre 2013', DATE '2013-10-01', 'N', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-RECL-DEMO2-2013-11', 'EMP-DEMO-2', 'PA-RECL-DEMO2-2013', 11, 'Noviembre 2013', DATE '2013-11-01', 'N', 12);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto, tasa_iva) VALUES ('PM-RECL-DEMO2-2013-12', 'EMP-DEMO-2', 'PA-RECL-DEMO2-2013', 12, 'Diciembre 2013', DATE '2013-12-01', 'N', 12);

INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, color_rgb, forma_que_afecta_iva, signo_contable, base_cxx, base_cx2, inicial_tipo_fiscal)
    VALUES ('TD-RECL-DEMO2-NCV', 'EMP-DEMO-2', 'NCV', 'Nota de crédito de venta', 'Nota de crédito de venta', 'NC', 'N', 'TD-RECL-DEMO2-NCV', 'A', 13434828, '2', -1, 'CA', 'XX', 'DTE:NCRE');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, color_rgb, forma_que_afecta_iva, signo_contable, base_cxx, base_cx2, inicial_tipo_fiscal)
    VALUES ('TD-RECL-DEMO2-NDV', 'EMP-DEMO-2', 'NDV', 'Nota de débito de venta', 'Nota de débito de venta', 'ND', 'N', 'TD-RECL-DEMO2-NDV', 'A', 10079487, '3', 1, 'CB', 'XX', 'DTE:NDEB');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, color_rgb, forma_que_afecta_iva, signo_contable, base_cxx, base_cx2, inicial_tipo_fiscal)
    VALUES ('TD-RECL-DEMO2-NCC', 'EMP-DEMO-2', 'NCC', 'Nota de crédito de compra', 'Nota de crédito de compra', 'NC', 'N', 'TD-RECL-DEMO2-NCC', 'A', 16764108, '7', 1, 'PA', 'XX', 'DTE:NCRE');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_documento, nombre_corto, sistema, id_origen_de_documento, estado, color_rgb, forma_que_afecta_iva, signo_contable, base_cxx, base_cx2, inicial_tipo_fiscal)
    VALUES ('TD-RECL-DEMO2-NDC', 'EMP-DEMO-2', 'NDC', 'Nota de débito de compra', 'Nota de débito de compra', 'ND', 'N', 'TD-RECL-DEMO2-NDC', 'A', 13421823, '8', -1, 'PB', 'XX', 'DTE:NDEB');

INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial, direccion, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
    VALUES ('EMP-DEMO-2', '55123406', 'Agroexportadora del Sur, S.A.', NULL, 'Km. 95 carretera al Pacífico, Mazatenango', 'S', 'N', 'N', 'N', 'N');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial, direccion, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
    VALUES ('EMP-DEMO-2', '66234514', 'Taller Mecánico Hermanos Pérez', NULL, '3a. calle 4-15, zona 1, Retalhuleu', 'N', 'S', 'S', 'N', 'N');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial, direccion, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
    VALUES ('EMP-DEMO-2', '77345622', 'Fertilizantes de Centroamérica, S.A.', NULL, 'Calzada Roosevelt 22-43, zona 11, Guatemala', 'N', 'S', 'N', 'N', 'N');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial, direccion, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
    VALUES ('EMP-DEMO-2', '88456730', 'Semillas y Viveros La Ceiba', NULL, 'Aldea La Ceiba, Escuintla', 'N', 'S', 'S', 'N', 'N');

INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, tasa_de_cambio, idf_moneda, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia)
    VALUES ('DOC-RECL-DEMO2-FV-1', 'TD-DEMO2-FV', 'PM-RECL-DEMO2-2013-02', DATE '2013-02-14', 'A1B2C3D4', '1001', '55123406', 'Agroexportadora del Sur, S.A.', 'Servicio de fumigación de la finca', 11200.00, 1, 'GTQ', '55123406', 1, '1', 'admin', TIMESTAMP '2013-02-14 09:00:00', '1', 1);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, tasa_de_cambio, idf_moneda, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia)
    VALUES ('DOC-RECL-DEMO2-FV-2', 'TD-DEMO2-FV', 'PM-RECL-DEMO2-2013-03', DATE '2013-03-08', 'FACE-63-A-001', '1002', '55123406', 'Agroexportadora del Sur, S.A.', 'Servicio de cosecha mecanizada (factura electrónica)', 22400.00, 1, 'GTQ', '55123406', 1, '1', 'admin', TIMESTAMP '2013-03-08 09:00:00', '1', 1);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, tasa_de_cambio, idf_moneda, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia)
    VALUES ('DOC-RECL-DEMO2-NCV-1', 'TD-RECL-DEMO2-NCV', 'PM-RECL-DEMO2-2013-03', DATE '2013-03-20', 'A1B2C3D4', '15', '55123406', 'Agroexportadora del Sur, S.A.', 'Descuento sobre el servicio de fumigación', 1120.00, 1, 'GTQ', '55123406', 1, '1', 'admin', TIMESTAMP '2013-03-20 09:00:00', '2', 2);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, tasa_de_cambio, idf_moneda, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia)
    VALUES ('DOC-RECL-DEMO2-NDV-1', 'TD-RECL-DEMO2-NDV', 'PM-RECL-DEMO2-2013-04', DATE '2013-04-05', 'A1B2C3D4', '7', '55123406', 'Agroexportadora del Sur, S.A.', 'Intereses por pago tardío', 560.00, 1, 'GTQ', '55123406', 1, '1', 'admin', TIMESTAMP '2013-04-05 09:00:00', '3', 1);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, tasa_de_cambio, idf_moneda, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia)
    VALUES ('DOC-RECL-DEMO2-FC-1', 'TD-DEMO2-FC', 'PM-RECL-DEMO2-2013-05', DATE '2013-05-10', 'B', '358', '66234514', 'Taller Mecánico Hermanos Pérez', 'Reparación del tractor', 1500.00, 1, 'GTQ', '66234514', 1, '1', 'admin', TIMESTAMP '2013-05-10 09:00:00', '6', 1);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, tasa_de_cambio, idf_moneda, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia)
    VALUES ('DOC-RECL-DEMO2-FC-2', 'TD-DEMO2-FC', 'PM-RECL-DEMO2-2013-06', DATE '2013-06-18', 'FERT2013', '88214', '77345622', 'Fertilizantes de Centroamérica, S.A.', 'Compra de fertilizante', 33600.00, 1, 'GTQ', '77345622', 1, '1', 'admin', TIMESTAMP '2013-06-18 09:00:00', '6', 1);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, tasa_de_cambio, idf_moneda, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia)
    VALUES ('DOC-RECL-DEMO2-FC-3', 'TD-DEMO2-FC', 'PM-RECL-DEMO2-2013-07', DATE '2013-07-22', 'FACE-63-B-002', '41', '88456730', 'Semillas y Viveros La Ceiba', 'Compra de plantas de vivero (factura electrónica)', 2800.00, 1, 'GTQ', '88456730', 1, '1', 'admin', TIMESTAMP '2013-07-22 09:00:00', '6', 1);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, tasa_de_cambio, idf_moneda, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia)
    VALUES ('DOC-RECL-DEMO2-NCC-1', 'TD-RECL-DEMO2-NCC', 'PM-RECL-DEMO2-2013-08', DATE '2013-08-02', 'FERT2013', '912', '77345622', 'Fertilizantes de Centroamérica, S.A.', 'Devolución de fertilizante dañado', 3360.00, 1, 'GTQ', '77345622', 1, '1', 'admin', TIMESTAMP '2013-08-02 09:00:00', '7', 1);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, tasa_de_cambio, idf_moneda, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia)
    VALUES ('DOC-RECL-DEMO2-NDC-1', 'TD-RECL-DEMO2-NDC', 'PM-RECL-DEMO2-2013-09', DATE '2013-09-12', 'FERT2013', '77', '77345622', 'Fertilizantes de Centroamérica, S.A.', 'Flete cobrado aparte', 448.00, 1, 'GTQ', '77345622', 1, '1', 'admin', TIMESTAMP '2013-09-12 09:00:00', '8', 1);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, tasa_de_cambio, idf_moneda, nit_cxx, version_cxx, estado_del_documento, usuario, fecha_de_operacion, forma_que_afecta_iva, secuencia)
    VALUES ('DOC-RECL-DEMO2-PD-1', 'TD-DEMO2-PD', 'PM-RECL-DEMO2-2013-12', DATE '2013-12-31', 'PD', '1', NULL, NULL, 'Depreciación anual de la maquinaria', 12000.00, 1, 'GTQ', NULL, 1, '1', 'admin', TIMESTAMP '2013-12-31 09:00:00', '0', 1);

-- ---------------------------------------------------------------------------
-- Header entry: the sale invoice's ISR counter line
--
-- When a client that is a withholding agent keeps part of the ISR, the sale
-- invoice writes the withheld amount as a debit on the ISR account and as a
-- credit on its counter account. Each account carries one line of the entry,
-- so the counter account must not be the document's (Clientes), whose line
-- holds the invoice's total: a contra account of the clients takes it.
-- ---------------------------------------------------------------------------
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel, tipo_de_cuenta) VALUES ('CTA-DEMO-ENC-1102003', 'EMP-DEMO', '1102003', 'Clientes, retenciones de ISR', '1-1-02-003', 'N', 'N', 4, 'A');
UPDATE tipos_de_documento SET idf_cuenta_contable_isr_credito = 'CTA-DEMO-ENC-1102003' WHERE id_documento = 'TD-DEMO-FV';
