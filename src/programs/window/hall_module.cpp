// pelzak-hall-client.so: a POST to a hall over cpp-httplib (with OpenSSL for https). Every other
// symbol is hidden; the one entry gives the table.
#include <httplib.h>

#include "programs/window/hall_module.h"

namespace pelzak::sdl {

namespace {

// Failures come back as text in the reply: exceptions derived from std::exception are caught here,
// so they do not cross into the program that calls through the table.
HallReply post(const HallPost& request) {
    HallReply reply;
    try {
        httplib::Params query(request.query.begin(), request.query.end());
        httplib::Client client(request.origin);
        client.set_connection_timeout(request.connect_limit);
        client.set_read_timeout(request.answer_limit);
        client.set_write_timeout(request.answer_limit);
        client.set_keep_alive(false);
        const std::string target =
            query.empty() ? request.path : httplib::append_query_params(request.path, query);
        const httplib::Result result = client.Post(target, request.body, request.content_type);
        // The result is empty only when no HTTP response came. A 404 or 503 is still an answer,
        // and its status is left for the caller to judge.
        if (!result) {
            reply.error = httplib::to_string(result.error()) + " error";
            return reply;
        }
        reply.answered = true;
        reply.status = result->status;
        reply.body = result->body;
    } catch (const std::exception& e) {
        reply.error = e.what();
    }
    return reply;
}

// The loader compares the version and the size before it takes the table, so these two must stay
// first.
constexpr HallModuleTable table{hall_module_version, sizeof(HallModuleTable), &post};

}  // namespace

}  // namespace pelzak::sdl

// C linkage keeps the name unmangled, so that dlsym finds it under hall_module_entry.
extern "C" __attribute__((visibility("default"))) const pelzak::sdl::HallModuleTable*
pelzak_hall_client_module() {
    return &pelzak::sdl::table;
}
