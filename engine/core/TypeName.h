#pragma once

#include <string>
#include <typeinfo>

namespace eng {

// A type's own name without its namespaces, for log lines.
std::string TypeName(const std::type_info& type);

}  // namespace eng
