#pragma once
// The heap of a process that makes a large list. A list of 10,000 records is millions of small
// cells and a few big texts (the sheet's XML, its compressed parts): some 100 MB, each page of it
// written once. Page by page, the kernel's faults on that memory cost more than building it, so
// the heap takes its address space in one piece, keeps what is freed for reuse, and asks for
// huge pages there.
namespace quillo {

// Call first thing in main, before the work allocates. Does nothing that changes a result: where
// the system refuses a step (no huge pages, a sanitizer's own allocator), memory works as before.
void PrepareHeapForLargeLists();

}  // namespace quillo
