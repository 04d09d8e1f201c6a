# Pictures shown at start-up, compiled in as ready pixels (resources/pack) and
# read with ProgramPicture("frame/LeftImage"). The preview page's GIFs are not
# here: they are installed beside the page. resources/artgen draws all of them.
list(APPEND TAVREL_PICTURE_FILES
  resources/frame/LeftImage.png
  resources/frame/RightImage.png
  resources/frame/LostFTopLeftImage.png
  resources/frame/LostFTopCenterImage.png
  resources/frame/LostFTopRightImage.png
  resources/frame/GetFTopLeftImage.png
  resources/frame/GetFTopCenterImage.png
  resources/frame/GetFTopRightImage.png
  resources/frame/MinImage.png
  resources/frame/MaxImage.png
  resources/frame/RestoreImage.png
  resources/frame/CloseImage.png
  resources/frame/BottomLeftImage.png
  resources/frame/BottomCenterImage.png
  resources/frame/BottomRightImage.png
  resources/toolbar/0.png
  resources/toolbar/1.png
  resources/toolbar/2.png
  resources/toolbar/3.png
  resources/toolbar/4.png
  resources/toolbar/5.png
  resources/toolbar/6.png
  resources/toolbar/7.png
  resources/toolbar/8.png
  resources/toolbar/9.png
  resources/buttons/colour.png
  resources/buttons/delete.png
  resources/toolbar/0@2x.png
  resources/toolbar/1@2x.png
  resources/toolbar/2@2x.png
  resources/toolbar/3@2x.png
  resources/toolbar/4@2x.png
  resources/toolbar/5@2x.png
  resources/toolbar/6@2x.png
  resources/toolbar/7@2x.png
  resources/toolbar/8@2x.png
  resources/toolbar/9@2x.png
  resources/buttons/colour@2x.png
  resources/buttons/delete@2x.png
  resources/logo.png
  resources/splash.jpg
)

# Other pictures, as Qt resources under ":/" with this folder's name stripped
# (":/icons/tavrel-48.png"): read later, through Qt's image readers.
list(APPEND TAVREL_RESOURCE_FILES
  resources/icons/tavrel-48.png
)
