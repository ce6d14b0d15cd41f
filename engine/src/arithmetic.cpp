#include "arithmetic.h"
#include "messages.h"
namespace sorn {
OperationResult Operate(char16_t, std::u16string_view, std::u16string_view) {
  throw Failure{u"The calculation stage is not built yet"};
}
}  // namespace sorn
