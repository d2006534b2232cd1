/*
 * Reads a whole file into a malloc'd block it owns; each load frees the previous block first, and
 * isLoaded follows whether the new read returned data.
 */
#include "tk2v/file/aFileBuffer.h"

#include "tk2v/file/file.h"

#include <cstdlib>

aFileBuffer::~aFileBuffer() {
    std::free(m_data);
}

void aFileBuffer::load(const std::string& name) {
    std::free(m_data);
    m_data = static_cast<u8*>(file_readFullAndMalloc(name, &m_size));
    m_loaded = m_data != nullptr;
}

bool aFileBuffer::loadIfExists(const std::string& name) {
    std::free(m_data);
    void* data = nullptr;
    const bool exists = file_readFullIfExists(name, data, m_size);
    m_data = static_cast<u8*>(data);
    m_loaded = m_data != nullptr;
    return exists;
}
