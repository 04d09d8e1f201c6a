# The program's folders, lowest layer first. Each lists its own files in
# sources.cmake (the core: QtCore only) and ui_sources.cmake (the window side).
set(TAVREL_FOLDERS base platform widgets editor frame schemes output app resources)
