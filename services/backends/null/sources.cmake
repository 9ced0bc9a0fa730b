# The null back-end: the starting point of a new one (docs/architecture.md, "a back-end").
set(sources
  null_backend.cpp)
