# Sources of widgets/: the classic controls the windows are made of, with no
# program rule of their own; their owners set them up.
list(APPEND TAVREL_UI_SOURCES
  widgets/Application.cpp
  widgets/ColourLabel.cpp
  widgets/ComboBox.cpp
  widgets/DialogPlace.cpp
  widgets/Edit.cpp
  widgets/FocusRing.cpp
  widgets/Form.cpp
  widgets/KeyPaths.cpp
  widgets/Image.cpp
  widgets/Panel.cpp
  widgets/ProgramPicture.cpp
  widgets/Shape.cpp
)
