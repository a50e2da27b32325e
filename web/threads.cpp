// threads.cpp -- the page runs on one thread (threads in WebAssembly need a cross-origin isolated
// page, which a plain static host does not give). A thread the engine starts, such as start-up's
// song load, runs to its end at once inside pthread_create, and joining it returns at once; the
// result is the same as the native start-up's, which joins before it uses the song.
#include <pthread.h>

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t*, void* (*start)(void*), void* arg)
{
    start(arg);
    *thread = pthread_t(1);   // joinable: std::thread joins it
    return 0;
}

extern "C" int pthread_join(pthread_t, void** result)
{
    if (result)
        *result = nullptr;
    return 0;
}

extern "C" int pthread_detach(pthread_t) { return 0; }
