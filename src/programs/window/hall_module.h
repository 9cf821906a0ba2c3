// The hall of fame's HTTP client as a module of its own (pelzak-hall-client.so), which the
// program opens the first time it talks to a hall: the TLS and compression libraries that HTTP
// needs load then, not at every start. The module gives one table of functions. The two pass the
// standard library's types to each other, so they must come from one build: the table's version
// and size must be the program's, or the program refuses the module.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pelzak::sdl {

// Raised whenever the table or the types below change.
inline constexpr std::uint32_t hall_module_version = 1;

// One POST to a hall.
struct HallPost {
    std::string origin;  // "https://example.org"
    std::string path;    // "/pelzak/api/runs", without the query
    std::vector<std::pair<std::string, std::string>> query;
    std::string body;
    std::string content_type;
    std::chrono::milliseconds connect_limit{0};
    std::chrono::milliseconds answer_limit{0};
};

// What came back: an HTTP answer, or why none came.
struct HallReply {
    bool answered = false;
    int status = 0;
    std::string body;
    std::string error;  // where none came: "Connection error", an exception's text
};

struct HallModuleTable {
    std::uint32_t version;
    std::uint32_t table_size;  // sizeof(HallModuleTable) in the module's build
    HallReply (*post)(const HallPost& request);
};

// The module's one exported symbol, looked up by this name.
inline constexpr const char* hall_module_entry = "pelzak_hall_client_module";

}  // namespace pelzak::sdl

extern "C" {
using PelzakHallModuleEntry = const pelzak::sdl::HallModuleTable* (*)();
}
