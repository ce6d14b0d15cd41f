#include "forming.h"
#include "messages.h"
namespace sorn {
Forming FormSteps(std::u16string_view) { throw Failure{u"The forming stage is not built yet"}; }
}  // namespace sorn
