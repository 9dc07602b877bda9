# The installed copy and its Debian package.
#   cmake --install build --prefix DIR     an installed copy under DIR
#   scripts/package.sh                     build/package/quovix_<version>_<arch>.deb (cpack -G DEB)
#
#   libexec/quovix/    qvstart, qvmain, qvmarket: qvstart starts the qvmain beside it
#   bin/               qvstart and qvmarket, as links into libexec/quovix
#   share/applications, share/icons/hicolor, share/metainfo
# An installed copy does not write where it lies when it cannot: its working
# folder is then $XDG_DATA_HOME/quovix (by default ~/.local/share/quovix).
include(GNUInstallDirs)
# Installing and packaging take what is built and build nothing more (the
# tests and benchmarks are not installed): scripts/package.sh builds what goes in.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(QV_PROGRAM_DIR "${CMAKE_INSTALL_LIBEXECDIR}/quovix")
install(TARGETS qvstart qvmain qvmarket RUNTIME DESTINATION "${QV_PROGRAM_DIR}")

# The desktop entries name the programs by their installed path, and bin/ links
# to them: both are made when the prefix is known, at install time.
install(CODE "
    set(QV_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
    set(QV_PROGRAM_DIR \"${QV_PROGRAM_DIR}\")
    set(QV_BIN_DIR \"${CMAKE_INSTALL_BINDIR}\")
    set(QV_DATA_DIR \"${CMAKE_INSTALL_DATAROOTDIR}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/InstallLaunchers.cmake\")
")

# The icon: the SVG and the PNG sizes drawn from it.
set(QV_ICON_SIZES 16 22 24 32 48 64 128 256)
add_executable(qv_render_icon dist/render_icon.cpp)
target_link_libraries(qv_render_icon PRIVATE qv_options Qt6::Gui Qt6::Svg)
set(QV_ICON_FOLDER "${CMAKE_BINARY_DIR}/icons")
set(QV_ICON_FILES "")
foreach(size IN LISTS QV_ICON_SIZES)
    list(APPEND QV_ICON_FILES "${QV_ICON_FOLDER}/${size}x${size}/apps/quovix.png")
endforeach()
add_custom_command(OUTPUT ${QV_ICON_FILES}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:qv_render_icon>
            "${PROJECT_SOURCE_DIR}/dist/quovix.svg" "${QV_ICON_FOLDER}" ${QV_ICON_SIZES}
    DEPENDS qv_render_icon dist/quovix.svg
    COMMENT "Drawing the icon's PNG sizes")
add_custom_target(qv_icons ALL DEPENDS ${QV_ICON_FILES})
install(DIRECTORY "${QV_ICON_FOLDER}/" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor")
install(FILES dist/quovix.svg DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps")
install(FILES dist/org.quovix.Quovix.metainfo.xml DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quovix)
set(CPACK_PACKAGE_VENDOR "Quovix developers")
set(CPACK_PACKAGE_CONTACT "Quovix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Stock price watcher and alerts for the Shanghai and Shenzhen A-share markets")
set(CPACK_PACKAGE_DESCRIPTION
    "Quovix keeps a watchlist of A-share stocks with live prices, pops up an alert when a price
reaches a limit you set, and opens small windows with a stock's minute chart, order book
and money flow. qvmarket, a market simulator on this machine, gives a demo without the
Internet.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The dependencies come from the libraries the programs link (libqt6gui6
# brings the X11 platform plugin); Wayland without XWayland needs Qt's Wayland
# plugin, and the Chinese texts a Chinese font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, qt6-wayland")
include(CPack)
