// Stand-ins for broken application libraries, one per build definition:
// NEEDS_UNDEFINED_SYMBOL: main calls a function that no library defines;
// THROWS_NON_EXCEPTION: main throws a value that is not a std::exception.

#include "engine/binary_messenger.h"

#if defined(NEEDS_UNDEFINED_SYMBOL)
extern "C" void glyphhound_test_symbol_defined_nowhere();
#endif

extern "C" Q_DECL_EXPORT void glyphhound_app_register_plugins(engine::BinaryMessenger *)
{}

extern "C" Q_DECL_EXPORT void glyphhound_app_main()
{
#if defined(NEEDS_UNDEFINED_SYMBOL)
    glyphhound_test_symbol_defined_nowhere();
#elif defined(THROWS_NON_EXCEPTION)
    throw 42;
#endif
}
