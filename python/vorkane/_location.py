"""Where the installed library lies, relative to this package's folder. An
installation by CMake writes its own copy of this file; from a source tree
(or a pip installation) the library is looked for on the system's search
path and through VORKANE_LIBRARY."""

LIBRARY_DIRECTORY = None
