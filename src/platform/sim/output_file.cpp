#include "platform/sim/output_file.h"

namespace pelzak::sim {

OutputFile::OutputFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    buffer_.reserve(buffer_bytes);
    failed_ = file_ == nullptr;
}

OutputFile::~OutputFile() {
    close();
}

void OutputFile::write(std::string_view bytes) {
    if (failed_) return;
    if (buffer_.size() + bytes.size() > buffer_bytes) flush();
    if (bytes.size() >= buffer_bytes) {
        if (!failed_ && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
            failed_ = true;
        }
        return;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void OutputFile::rewrite(std::uint64_t offset, std::string_view bytes) {
    flush();
    if (failed_) return;
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
        std::fseek(file_, 0, SEEK_END) != 0) {
        failed_ = true;
    }
}

void OutputFile::flush() {
    if (!failed_ && !buffer_.empty() &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
        failed_ = true;
    }
    buffer_.clear();
}

bool OutputFile::close() {
    if (file_ == nullptr) return !failed_;
    flush();
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace pelzak::sim
