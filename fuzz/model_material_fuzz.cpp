// A model file (first part of the input) and the material table (second part), loaded the way
// the renderer asks for them: the model, then every material the table names.
#include "fuzz_support.hpp"
#include "platform/content/json.hpp"
#include "platform/gfx/gfx_assets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = fuzz::Parts(fuzz::Text(data, size));
    fuzz::WriteFile("Models/Input.json", parts[0]);
    fuzz::WriteFile("Models/Materials.json", parts.size() > 1 ? parts[1] : std::string("{}"));
    engine::GfxAssets assets(fuzz::Scratch().string());
    (void)assets.Model("Input");
    if (parts.size() > 1)
        if (const auto table = engine::ParseJson(parts[1]); table && table->is_object())
            for (const auto& item : table->items()) (void)assets.SharedMaterial(item.key());
    return 0;
}
