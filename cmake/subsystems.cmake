# The system's own folders in their order: each may use platform/, scene/ and the folders before
# it, never one after it. A folder joins the build as soon as it holds a source file.
set(QLV_SUBSYSTEMS core look frontend players songselect gameplay results stage online
                   moneymatch rankings library together modes playlinks operator)
# The folders whose pieces take the folder's context record (core/context.hpp), made by its load
# steps: outside its load_steps.cpp and context.cpp such a folder never includes core/system.hpp.
set(QLV_CONTEXT_FOLDERS results stage online moneymatch rankings library together modes playlinks operator)
