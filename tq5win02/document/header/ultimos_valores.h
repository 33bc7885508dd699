// The header columns whose last typed value the window keeps in its last-values store,
// for Ctrl+A to repeat, and the form each is kept in.
#pragma once

#include <string_view>

namespace tq5::documento {

enum class FormaDelUltimo { Texto, Fecha, Decimal };

struct ColumnaConUltimo {
  std::string_view columna;
  FormaDelUltimo forma;
  // False: Ctrl+A repeats what the store holds, but no typed value is ever kept there.
  bool guardada = true;
};

inline constexpr ColumnaConUltimo kColumnasConUltimo[] = {
    {"fecha", FormaDelUltimo::Fecha},
    {"nit", FormaDelUltimo::Texto},
    {"nombre", FormaDelUltimo::Texto},
    {"tipo_fiscal", FormaDelUltimo::Texto},
    {"serie", FormaDelUltimo::Texto},
    {"librado", FormaDelUltimo::Texto},
    {"descripcion", FormaDelUltimo::Texto},
    {"referencia", FormaDelUltimo::Texto},
    {"idf_moneda", FormaDelUltimo::Texto},
    {"numero", FormaDelUltimo::Texto},
    {"tasa_de_cambio", FormaDelUltimo::Decimal},
    {"valor", FormaDelUltimo::Decimal},
    {"retencion_isr", FormaDelUltimo::Decimal},
    {"retencion_iva", FormaDelUltimo::Decimal, false},
};

// The column's entry; nullptr for a column without a last value.
inline const ColumnaConUltimo* columna_con_ultimo(std::string_view columna) {
  for (const ColumnaConUltimo& c : kColumnasConUltimo) {
    if (c.columna == columna) return &c;
  }
  return nullptr;
}

}  // namespace tq5::documento
