# The program's icon: PNGs of every usual size rendered at build time from the one SVG drawing,
# installed into the hicolor theme with the SVG as its scalable size; the window icon's sizes are
# compiled in as pixels. Included from src/CMakeLists.txt, where tkx_toolkit is defined.
find_program(TKX40_RSVG_CONVERT rsvg-convert REQUIRED)
set(TKX40_ICON_SVG ${PROJECT_SOURCE_DIR}/data/icons/tkx40cfg.svg)
set(TKX40_ICON_SIZES 16 22 24 32 48 64 128 256)
set(TKX40_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)

set(icon_pngs)
foreach(size IN LISTS TKX40_ICON_SIZES)
  set(png ${TKX40_ICON_DIR}/tkx40cfg-${size}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TKX40_ICON_DIR}
    COMMAND ${TKX40_RSVG_CONVERT} --width=${size} --height=${size} --output=${png}
            ${TKX40_ICON_SVG}
    DEPENDS ${TKX40_ICON_SVG}
    COMMENT "Rendering the icon at ${size} px"
    VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME tkx40cfg.png)
endforeach()
install(FILES ${TKX40_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The window icon's sizes (those windows ask for, up to 64 pixels) go into the program as decoded
# pixels, so that the window decodes no PNG at start-up.
set(window_icon_pngs)
foreach(size IN ITEMS 16 22 24 32 48 64)
  list(APPEND window_icon_pngs ${TKX40_ICON_DIR}/tkx40cfg-${size}.png)
endforeach()
add_executable(tkx40iconpixels ${PROJECT_SOURCE_DIR}/tools/IconPixels.cpp)
target_link_libraries(tkx40iconpixels PRIVATE Qt6::Gui)
add_custom_command(
  OUTPUT ${TKX40_ICON_DIR}/AppIconPixels.cpp
  COMMAND tkx40iconpixels ${TKX40_ICON_DIR}/AppIconPixels.cpp ${window_icon_pngs}
  DEPENDS tkx40iconpixels ${window_icon_pngs}
  COMMENT "Writing the window icon's pixels"
  VERBATIM)
target_sources(tkx_toolkit PRIVATE ${TKX40_ICON_DIR}/AppIconPixels.cpp)
