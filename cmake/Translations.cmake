# Qt Linguist's lrelease and lupdate from qt6-l10n-tools, called directly: Qt's CMake functions
# for them come with qt6-tools-dev, which brings the designer, the help tools and libclang.
find_program(VENTAREL_LRELEASE lrelease HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" REQUIRED)
find_program(VENTAREL_LUPDATE lupdate HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" REQUIRED)

# Compiles each .ts file into a .qm embedded in target under :/i18n, and adds the target
# update_translations, which reads the window's and the core's texts into the .ts files.
function(ventarel_add_translations target)
  set(qm_files)
  foreach(ts IN LISTS ARGN)
    get_filename_component(name ${ts} NAME_WE)
    set(qm ${CMAKE_CURRENT_BINARY_DIR}/${name}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${VENTAREL_LRELEASE} -silent ${ts} -qm ${qm}
      DEPENDS ${ts} VERBATIM)
    list(APPEND qm_files ${qm})
  endforeach()
  qt_add_resources(${target} translations PREFIX /i18n BASE ${CMAKE_CURRENT_BINARY_DIR}
    FILES ${qm_files})
  add_custom_target(update_translations
    COMMAND ${VENTAREL_LUPDATE} -silent -no-obsolete -locations none -I ${PROJECT_SOURCE_DIR}/src
            ${PROJECT_SOURCE_DIR}/src/gui ${PROJECT_SOURCE_DIR}/src/core -ts ${ARGN}
    VERBATIM)
endfunction()
