# The program's folders, lowest layer first: their ranks. A file includes
# nothing of ours from a folder listed after its own (tools/check-layers).
# Each lists its own files in sources.cmake (the core: QtCore only) and
# ui_sources.cmake (the window side). resources/ (the pictures and the
# build-time tools that draw and pack them) stands on base/ alone.
set(TAVREL_FOLDERS base web resources platform widgets frame editor schemes output app cli)
