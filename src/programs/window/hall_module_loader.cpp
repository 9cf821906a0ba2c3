#include "programs/window/hall_module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <optional>

#include "os/own_folder.h"

namespace pelzak::sdl {

namespace {

struct Loaded {
    std::mutex mutex;
    std::optional<HallModule> module;
};

Loaded& loaded() {
    static Loaded instance;
    return instance;
}

}  // namespace

HallModule open_hall_module(const std::string& path) {
    HallModule module;
    // The handle is never closed: the module's table is used until the program ends, and the
    // module brings in OpenSSL, which registers exit handlers of its own; unloading a library
    // whose code exit still calls would trade a one-time mapping for a crash at the end.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = dlerror();
        module.problem = "The hall of fame's client cannot be loaded: " +
                         std::string(error != nullptr ? error : path) + ".";
        return module;
    }
    const auto entry = reinterpret_cast<PelzakHallModuleEntry>(dlsym(handle, hall_module_entry));
    const HallModuleTable* table = entry != nullptr ? entry() : nullptr;
    if (table == nullptr) {
        module.problem = "The hall of fame's client " + path + " is not pelzak's (no " +
                         hall_module_entry + ").";
        return module;
    }
    if (table->version != hall_module_version || table->table_size != sizeof(HallModuleTable) ||
        table->post == nullptr) {
        module.problem = "The hall of fame's client " + path +
                         " is of another build of pelzak (its interface " +
                         std::to_string(table->version) + ", this program's " +
                         std::to_string(hall_module_version) + ").";
        return module;
    }
    module.table = table;
    return module;
}

std::string hall_module_path() {
    // Read once: the program's own file does not move while it runs.
    static const std::string path = [] {
        const std::filesystem::path folder = own_program_folder();
        return folder.empty() ? std::string() : (folder / PELZAK_HALL_MODULE_NAME).string();
    }();
    return path;
}

HallModule hall_module() {
    Loaded& state = loaded();
    const std::lock_guard lock(state.mutex);
    if (!state.module) {
        const std::string path = hall_module_path();
        if (path.empty()) {
            state.module =
                HallModule{nullptr,
                           "The hall of fame's client cannot be found: this program's own folder "
                           "is unknown."};
        } else {
            state.module = open_hall_module(path);
        }
    }
    return *state.module;
}

void use_hall_module_for_tests(const HallModule& module) {
    Loaded& state = loaded();
    const std::lock_guard lock(state.mutex);
    state.module = module;
}

}  // namespace pelzak::sdl
