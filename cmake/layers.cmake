# The order of the layers, written once: read by the build (src/CMakeLists.txt
# makes one library per folder of src/ and links it to the layers below it)
# and by the check of the #include lines (cmake/check_layers.cmake).
#
# VORKANE_LAYERS: the folders of src/, bottom to top. VORKANE_BELOW_<folder>:
# the folders (or single headers) of src/ that its code may include besides
# its own; the build links the folders among them.
set(VORKANE_LAYERS platform diagnostics fileio textio ephemeris driver library)
set(VORKANE_BELOW_platform)
set(VORKANE_BELOW_diagnostics platform)
set(VORKANE_BELOW_fileio diagnostics platform)
set(VORKANE_BELOW_textio fileio diagnostics platform)
set(VORKANE_BELOW_ephemeris fileio diagnostics platform)
set(VORKANE_BELOW_driver textio ephemeris fileio diagnostics platform)
# The C library: the evaluation of a state, the free-form scanner and output
# editor, the table of the program's texts and the platform layer, whose
# objects it is built from.
set(VORKANE_BELOW_library ephemeris textio diagnostics platform)

# The installed programs in apps/, checked the same way: the data tool needs
# the data layout only; the batch command the data file's name, the scanner
# and the output editor (beside the C library's public header).
set(VORKANE_APPS vorkane-data vorkane-batch)
set(VORKANE_BELOW_vorkane-data platform ephemeris/file_layout.hpp)
set(VORKANE_BELOW_vorkane-batch textio fileio diagnostics platform ephemeris/file_layout.hpp
    ephemeris/constants.hpp)
