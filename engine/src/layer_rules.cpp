#include "layer_rules.h"
namespace sorn {
std::optional<Rule> CheckLayerRules(std::u16string_view) { return std::nullopt; }
}  // namespace sorn
