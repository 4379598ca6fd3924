# The program's icon and the icon of its encrypted configuration files: PNGs of every usual size
# rendered at build time from one SVG drawing each, installed into the hicolor theme with the SVG
# as the scalable size; the window icon's sizes are compiled into the program as pixels. Included
# from src/CMakeLists.txt, where tkx_toolkit is defined.
find_program(TKX40_RSVG_CONVERT rsvg-convert REQUIRED)
set(TKX40_ICON_SIZES 16 22 24 32 48 64 128 256)
set(TKX40_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)

# tkx_icon(NAME CONTEXT PNGS_VAR): renders data/icons/NAME.svg at every size into the build tree as
# NAME-SIZE.png, installs them and the SVG as the theme's icon NAME of CONTEXT (apps, mimetypes),
# and gives the rendered files' paths.
function(tkx_icon name context pngs_var)
  set(svg ${PROJECT_SOURCE_DIR}/data/icons/${name}.svg)
  set(pngs)
  foreach(size IN LISTS TKX40_ICON_SIZES)
    set(png ${TKX40_ICON_DIR}/${name}-${size}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TKX40_ICON_DIR}
      COMMAND ${TKX40_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Rendering the icon ${name} at ${size} px"
      VERBATIM)
    list(APPEND pngs ${png})
    install(FILES ${png}
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/${context}
      RENAME ${name}.png
      COMPONENT ${TKX40_GUI_PACKAGE})
  endforeach()
  install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/${context}
          COMPONENT ${TKX40_GUI_PACKAGE})
  set(${pngs_var} ${pngs} PARENT_SCOPE)
endfunction()

tkx_icon(tkx40cfg apps icon_pngs)
# Every size is installed, also those the program does not hold itself.
add_custom_target(tkx40_app_icons ALL DEPENDS ${icon_pngs})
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

# The file manager shows encrypted configurations (the MIME type application/x-tkx40-cry) with
# the theme's icon of that name.
tkx_icon(application-x-tkx40-cry mimetypes mime_icon_pngs)
add_custom_target(tkx40_mime_icons ALL DEPENDS ${mime_icon_pngs})
