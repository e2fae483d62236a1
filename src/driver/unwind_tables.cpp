// How the unwinder finds the program's frame descriptions. A statically
// linked program registers its whole .eh_frame section at start-up, and the
// first walk over the stack then sorts every description in it on the heap:
// a cost of about three million instructions paid by every run, since the
// walk is prepared at start-up (a signal handler must not allocate). The
// program is linked with an .eh_frame_hdr search table instead and these
// wrappers keep the section out of the registry, so the unwinder looks
// descriptions up in that table, without sorting and without allocating.
extern "C" {

struct object;

// Registers nothing: the unwinder uses the .eh_frame_hdr table instead.
void __wrap___register_frame_info(const void*, struct object*) {}

// Nothing was registered, so nothing is taken out.
void* __wrap___deregister_frame_info(const void*) { return nullptr; }
}
