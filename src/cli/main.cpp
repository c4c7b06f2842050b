/*
 * Prints a fixed notice to standard error and returns status 2.
 */
#include <cstdio>

int main() {
  std::fputs("lyprofile: no verbs yet\n", stderr);
  return 2;
}
