#include <cstdio>
int main() {
  std::fputs("sorn-cli: not built yet\n", stderr);
  return 1;
}
