// The sanitizers' options every program of the native lane starts with, so that a test or a
// fuzz target run by hand checks as much as CTest's run does. Options given in ASAN_OPTIONS
// or UBSAN_OPTIONS still win.
//   strict_string_checks          a string function's argument must be terminated inside
//                                 its block, even where the function stops before the end
//   detect_stack_use_after_return a pointer to a finished call's locals
//   check_initialization_order    a static object read before its constructor ran
//   detect_leaks                  memory still allocated when the program ends
extern "C" const char* __asan_default_options() {
    return "strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:"
           "strict_init_order=1:detect_leaks=1";
}

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
