-- Sentencias con nombre del anfitrión. Cada bloque empieza con "-- statement: NOMBRE"
-- y llega hasta el siguiente; cada "?" recibe un valor enlazado, en orden. Ningún
-- texto del usuario entra en el SQL.
--
-- La empresa de un documento es la de su período mensual. Los textos que escribe el
-- usuario (NIT, código de cuenta, serie, número, sucursal) se comparan como
-- VARCHAR(1000) con intercalación binaria: un texto más largo que la columna no
-- encuentra nada en lugar de fallar, y la comparación es exacta.

-- statement: ultimo_valor_de_usuario
SELECT valor FROM ultimos_valores WHERE idf_usuario = ? AND clave = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8;

-- statement: periodo_y_tipo_de_documento
SELECT d.idf_periodo_mensual, d.idf_documento
  FROM documentos_contables d
  JOIN periodos_mensuales p ON p.id_periodo_mensual = d.idf_periodo_mensual
 WHERE p.idf_empresa = ? AND d.id_documento_contable = ?;

-- statement: id_de_cuenta_por_codigo
SELECT id_cuenta_contable FROM cuentas_contables WHERE idf_empresa = ? AND cuenta = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8;

-- statement: cuenta_es_totalizadora
SELECT totalizadora FROM cuentas_contables WHERE idf_empresa = ? AND cuenta = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8;

-- statement: codigo_de_cuenta
SELECT cuenta FROM cuentas_contables WHERE id_cuenta_contable = ?;

-- statement: sucursal_por_numero_de_establecimiento
SELECT id_sucursal, sucursal
  FROM sucursales
 WHERE id_empresa = ?
   AND COALESCE(NULLIF(TRIM(LEADING '0' FROM TRIM(sucursal)), ''), '0') = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8
 ORDER BY sucursal
  ROWS 1;

-- statement: empresa_usa_sucursales
SELECT usa_sucursales FROM empresas WHERE id_empresa = ?;

-- statement: numero_de_sucursal
SELECT sucursal FROM sucursales WHERE id_sucursal = ?;

-- statement: id_de_sucursal_por_numero
SELECT id_sucursal FROM sucursales WHERE id_empresa = ? AND sucursal = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8;

-- statement: nit_es_pequeno_contribuyente
SELECT pequeno_contribuyente FROM clientes_y_proveedores WHERE idf_empresa = ? AND nit = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8;

-- statement: nit_es_agente_de_retencion_isr
SELECT agente_retencion_isr FROM clientes_y_proveedores WHERE idf_empresa = ? AND nit = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8;

-- statement: nit_sujeto_a_retencion_isr
SELECT retener_isr FROM clientes_y_proveedores WHERE idf_empresa = ? AND nit = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8;

-- statement: tramo_isr_de_la_base
SELECT importe_fijo, porcentaje, desde
  FROM tramos_isr
 WHERE idf_empresa = ? AND aplica_a = ? AND desde < ? AND (hasta IS NULL OR hasta >= ?)
 ORDER BY desde DESC
  ROWS 1;

-- statement: conteo_de_nit
SELECT COUNT(*) FROM clientes_y_proveedores WHERE idf_empresa = ? AND nit = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8;

-- statement: nombre_de_nit
SELECT razon_social FROM clientes_y_proveedores WHERE idf_empresa = ? AND nit = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8;

-- statement: pais_de_empresa
SELECT pais FROM empresas WHERE id_empresa = ?;

-- statement: tasa_iva_del_periodo
SELECT tasa_iva FROM periodos_mensuales WHERE id_periodo_mensual = ?;

-- statement: ultimo_numero_de_tipo_y_serie
-- El mayor número de 1 a 18 cifras del tipo y la serie: la primera entrada del índice
-- descendente ix_doc_tipo_serie_entero en ese tipo y esa serie, una sola lectura.
SELECT FIRST 1 numero_entero
  FROM documentos_contables
 WHERE idf_documento = ? AND serie IS NOT DISTINCT FROM CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8
   AND numero_entero IS NOT NULL
 ORDER BY idf_documento DESC, serie DESC, numero_entero DESC;

-- statement: nombre_de_periodo
SELECT nombre FROM periodos_mensuales WHERE id_periodo_mensual = ?;

-- statement: nivel_de_acceso_de_usuario
SELECT nivel_de_acceso FROM usuarios_empresas WHERE idf_empresa = ? AND idf_usuario = ?;

-- statement: aplicaciones_al_documento
SELECT COUNT(*), MIN(COALESCE(d.serie || '-', '') || COALESCE(d.numero, ''))
  FROM aplicaciones a
  JOIN documentos_contables d ON d.id_documento_contable = a.idf_documento_aplicacion
 WHERE a.idf_documento_aplicado = ?;

-- statement: conteo_de_documentos_por_serie_y_numero
-- Los documentos se buscan por el índice de serie y número, y la empresa se comprueba
-- con el período de cada uno (su llave primaria): con un JOIN, Firebird juntaría los
-- índices de la empresa y del período con el de serie y número, y leería en cada
-- consulta todos los documentos del período. La serie y el número se enlazan con el
-- tipo de sus columnas, sin CAST (un CAST a VARCHAR(1000) cuesta más que la búsqueda):
-- gf_documentos_operados no pregunta por un texto más largo que la columna, que ningún
-- documento tiene.
SELECT COUNT(*)
  FROM documentos_contables d
 WHERE EXISTS (SELECT 1 FROM periodos_mensuales p
                WHERE p.idf_empresa = ? AND p.id_periodo_mensual = d.idf_periodo_mensual)
   AND d.serie IS NOT DISTINCT FROM ?
   AND d.numero = ?;

-- statement: conteos_de_documentos_por_series
-- Los conteos de muchos documentos a la vez (gf_documentos_operados los pide por
-- adelantado para los documentos de una carpeta): la empresa y 64 series; cada
-- documento de la empresa con una de ellas da una fila con su serie y su número, y
-- quien pregunta cuenta las filas. Sin GROUP BY: Firebird agruparía recorriendo en
-- orden todo el índice de serie y número en cada consulta. Las series se enlazan con
-- el tipo de su columna, como en la cuenta de uno.
SELECT d.serie, d.numero
  FROM documentos_contables d
 WHERE EXISTS (SELECT 1 FROM periodos_mensuales p
                WHERE p.idf_empresa = ? AND p.id_periodo_mensual = d.idf_periodo_mensual)
   AND d.serie IN (?, ?, ?, ?, ?, ?, ?, ?,
                   ?, ?, ?, ?, ?, ?, ?, ?,
                   ?, ?, ?, ?, ?, ?, ?, ?,
                   ?, ?, ?, ?, ?, ?, ?, ?,
                   ?, ?, ?, ?, ?, ?, ?, ?,
                   ?, ?, ?, ?, ?, ?, ?, ?,
                   ?, ?, ?, ?, ?, ?, ?, ?,
                   ?, ?, ?, ?, ?, ?, ?, ?);

-- statement: nit_de_empresa
SELECT nit FROM empresas WHERE id_empresa = ?;

-- statement: estado_abierto_de_periodo
SELECT abierto FROM periodos_mensuales WHERE idf_empresa = ? AND id_periodo_mensual = ?;

-- statement: nombre_de_empresa
SELECT nombre FROM empresas WHERE id_empresa = ?;

-- statement: informacion_de_la_conexion
-- Sin protocolo de red la conexión es local (el motor embebido): "local". La dirección
-- del servidor no la sabe la base de datos (solo la del cliente): la da la conexión.
SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION'),
       RDB$GET_CONTEXT('SYSTEM', 'DB_NAME'),
       COALESCE(RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL'), 'local')
  FROM RDB$DATABASE;

-- statement: configuracion_de_tipo_de_documento
SELECT idf_cuenta_contable_iva, idf_cuenta_contable_isr_credito, idf_cuenta_contable_docto,
       nombre, nombre_documento, forma_que_afecta_iva, usa_librado, usa_valor, usa_tasa_de_cambio,
       color_rgb, usa_nit, usa_serie, usa_referencia, signo_contable, usa_comentario, usa_descripcion,
       usa_isr, requiere_librado, requiere_valor, requiere_tasa_de_cambio, requiere_nit, requiere_serie,
       requiere_referencia, requiere_comentario, requiere_descripcion, requiere_isr,
       idf_cuenta_contable_complemento, idf_cuenta_contable_isr, signo_isr_credito, signo_isr,
       serie_por_defecto, retiene_isr_compras, modo_valor, usa_nombre, requiere_nombre, usa_sucursal,
       requiere_sucursal, idf_sucursal, usa_tipo_fiscal, requiere_tipo_fiscal, inicial_tipo_fiscal,
       base_cxx, usa_fecha, requiere_fecha, usa_numero, requiere_numero, idf_cuentabancaria,
       idf_moneda_base, idf_moneda, usa_idf_moneda, usa_nit_cxx, requiere_nit_cxx,
       idf_cuenta_contable_cambio, bloqueo_sesion, usa_nit2_cxx, requiere_nit2_cxx,
       usa_cuenta_cuadratica, requiere_cuenta_cuadratica, base_cx2, requiere_retencion_iva,
       usa_retencion_iva
  FROM tipos_de_documento WHERE id_documento = ?;

-- statement: periodo_de_trabajo
SELECT correlativo, nombre, fecha_inicial, abierto FROM periodos_mensuales WHERE id_periodo_mensual = ?;

-- statement: documento_aplicado
SELECT serie, numero, descripcion, nombre, valor FROM documentos_contables WHERE id_documento_contable = ?;

-- statement: siguiente_valor_sec_nuevo_id
SELECT NEXT VALUE FOR sec_nuevo_id FROM RDB$DATABASE;

-- statement: guardar_ultimo_valor
UPDATE OR INSERT INTO ultimos_valores (idf_usuario, clave, valor) VALUES (?, ?, ?) MATCHING (idf_usuario, clave);

-- statement: contexto_de_empresa
SELECT nit, mascara_cuenta, nivel_cuentas, idf_moneda_local FROM empresas WHERE id_empresa = ?;

-- statement: registrar_cliente_o_proveedor
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social) VALUES (?, ?, ?);

-- statement: conteo_de_serie_y_numero_por_tipo
SELECT COUNT(*)
  FROM documentos_contables d
  JOIN periodos_mensuales p ON p.id_periodo_mensual = d.idf_periodo_mensual
 WHERE d.idf_documento = ?
   AND COALESCE(d.serie, CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8)
       = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8
   AND d.numero = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8
   AND p.idf_empresa = ?;

-- statement: conteo_de_serie_y_numero_por_forma
SELECT COUNT(*)
  FROM documentos_contables d
  JOIN periodos_mensuales p ON p.id_periodo_mensual = d.idf_periodo_mensual
 WHERE COALESCE(d.serie, CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8)
       = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8
   AND d.numero = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8
   AND p.idf_empresa = ?
   AND d.forma_que_afecta_iva = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8;

-- statement: conteo_de_serie_y_numero_por_nit
SELECT COUNT(*)
  FROM documentos_contables d
  JOIN periodos_mensuales p ON p.id_periodo_mensual = d.idf_periodo_mensual
 WHERE COALESCE(d.serie, CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8)
       = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8
   AND d.numero = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8
   AND d.nit = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8
   AND p.idf_empresa = ?;

-- statement: liberar_reversion_de_documento_eliminado
-- Al eliminar un documento con reversión: el documento de reversión deja de señalar
-- a otro documento. Un id nulo o vacío no cambia nada.
UPDATE documentos_contables SET idf_documento_anulacion = NULL WHERE id_documento_contable = ?;

-- statement: siguiente_secuencia_del_periodo
-- Toma el siguiente número de partida del período: uno más que el mayor de los ya
-- dados y de los guardados. El contador avanza en una transacción autónoma (se
-- confirma enseguida, como un generador), así que dos usuarios que guardan a la vez
-- nunca reciben el mismo número; un choque con el otro usuario se reintenta.
EXECUTE BLOCK (periodo VARCHAR(40) CHARACTER SET UTF8 = ?) RETURNS (secuencia INTEGER) AS
  DECLARE intentos INTEGER = 0;
BEGIN
  WHILE (secuencia IS NULL) DO
  BEGIN
    BEGIN
      IN AUTONOMOUS TRANSACTION DO
        UPDATE OR INSERT INTO secuencias_de_periodo (idf_periodo_mensual, ultima)
          VALUES (:periodo,
                  MAXVALUE(COALESCE((SELECT ultima FROM secuencias_de_periodo WHERE idf_periodo_mensual = :periodo), 0),
                           COALESCE((SELECT MAX(secuencia) FROM documentos_contables WHERE idf_periodo_mensual = :periodo), 0)) + 1)
          MATCHING (idf_periodo_mensual)
          RETURNING ultima INTO secuencia;
    WHEN GDSCODE deadlock, GDSCODE update_conflict, GDSCODE lock_conflict, GDSCODE unique_key_violation DO
    BEGIN
      secuencia = NULL;
      intentos = intentos + 1;
      IF (intentos >= 100) THEN EXCEPTION;
    END
    END
  END
  SUSPEND;
END;

-- statement: plantilla_de_nit
-- Plantillas por NIT (tipo 'NIT' de plantillas): una por empresa y NIT, que señala el
-- documento cuyas líneas se copian. Entradas: empresa, NIT (y el documento).
SELECT idf_documento_contable
  FROM plantillas
 WHERE idf_empresa = ? AND tipo = 'NIT' AND nit = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8
 ORDER BY id_plantilla
  ROWS 1;

-- statement: conteo_de_plantillas_de_nit
SELECT COUNT(*)
  FROM plantillas
 WHERE idf_empresa = ? AND tipo = 'NIT' AND nit = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8;

-- statement: crear_plantilla_de_nit
INSERT INTO plantillas (id_plantilla, idf_empresa, tipo, nit, idf_documento_contable)
VALUES (uuid_to_char(gen_uuid()), ?, 'NIT', ?, ?);

-- statement: repuntar_plantilla_de_nit
UPDATE plantillas SET idf_documento_contable = ?
 WHERE idf_empresa = ? AND tipo = 'NIT' AND nit = CAST(? AS VARCHAR(1000) CHARACTER SET UTF8) COLLATE UTF8;

-- statement: codigo_reclasificacion_de_documento
-- Guarda el código de reclasificación (FC, NC, ND, FPC, FCE) de un documento:
-- primero el código, luego el id del documento.
UPDATE documentos_contables SET codigo_reclasificacion = ? WHERE id_documento_contable = ?;
