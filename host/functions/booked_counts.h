// The booked counts that BookedCountsAhead asked (see common/host/functions.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/value.h"

namespace tq5::host_detail {

// The count asked ahead for the company, series and number (its decimal text); nullopt
// when it was not asked.
std::optional<int64_t> booked_count_ahead(const Value& company, const Value& serie, const std::string& number);

}  // namespace tq5::host_detail
