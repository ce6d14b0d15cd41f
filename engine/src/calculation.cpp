#include "calculation.h"
#include "messages.h"
namespace sorn {
Calculation CalculateSteps(std::u16string_view) { throw Failure{u"The calculation stage is not built yet"}; }
}  // namespace sorn
