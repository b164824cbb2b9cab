#pragma once

// Whether the process can open `count` more file descriptors now. Each is
// really taken (an eventfd, what a new thread's event loop needs first) and
// given back at once, so the answer holds for the limit, the descriptors in
// use and any gaps between them alike.
bool CanOpenDescriptors(int count);
