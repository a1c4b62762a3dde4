// The saved record as stored text: read, migrated, its dates asked, written back and read again.
#include "economy/save_state.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();  // quiet log
    std::string problems;
    Tollerby::SaveState record = Tollerby::SaveState::FromStoredText(fuzz::Text(data, size), &problems);
    record.migrate();
    (void)record.CanGetVipCrystal();
    (void)record.GetFirstOpenTime();
    const std::string text = record.ToStoredText();
    Tollerby::SaveState again = Tollerby::SaveState::FromStoredText(text, &problems);
    if (again.ToStoredText() != text) __builtin_trap();  // what we write reads back the same
    return 0;
}
