#include "pc/own/poll_site.h"

namespace pelzak {

namespace {
int current_site = poll_site_read_key;
}

void set_poll_site(int site) {
    current_site = site;
}

int poll_site() {
    return current_site;
}

}  // namespace pelzak
