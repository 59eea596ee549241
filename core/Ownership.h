#pragma once
// Owners of what the system hands out: each releases its object once, when it goes or is
// reset, and can be moved but not copied. For members whose type is a plain handle or
// pointer, DeleteAndClear is the one way to let go.
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <type_traits>

struct KernelHandleClose {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
// A kernel object handle (event, mutex, thread, file opened as null on failure).
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, KernelHandleClose>;

struct GdiObjectDelete {
    void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
// A region no window has taken (SetWindowRgn takes it: release it there).
using UniqueRegion = std::unique_ptr<std::remove_pointer_t<HRGN>, GdiObjectDelete>;

// Memory from the run time's allocator, as GDI+ property items are kept.
struct MallocFree {
    void operator()(void* memory) const { std::free(memory); }
};
template <class T>
using UniqueMalloc = std::unique_ptr<T, MallocFree>;

// Deletes the object a member points to and clears the member, so a second release does
// nothing. (GDI+ images are deleted the same way: their class brings GDI+'s own delete.)
template <class T>
void DeleteAndClear(T*& object) {
    delete object;
    object = nullptr;
}
