# Fails when an include of the program's sources runs back up the layers:
#   platform -> model -> files, link, controls -> view -> app
# (files, link and controls stand side by side and include none of each other), and
# inside view/ the dialogs, the output page and the report sit below the main form:
# they include none of its files, and the output page and the report no dialog.
# Run: cmake -DROOT=<source tree> -P LayerIncludes.cmake

set(rank_platform 0)
set(rank_model 1)
set(rank_files 2)
set(rank_link 2)
set(rank_controls 2)
set(rank_view 3)
set(rank_app 4)
set(layers platform model files link controls view app)

# The main form: its view and every part that is built on its controls.
set(main_form_headers view/MivraView.h view/MainForm.h view/MainLayout.h view/MainIds.h view/MainFormDialogs.h)
file(GLOB root_view_sources RELATIVE ${ROOT} ${ROOT}/view/*.cpp)
foreach(source IN LISTS root_view_sources)
    file(STRINGS ${ROOT}/${source} form_lines REGEX "#include \"view/MainForm.h\"")
    if(form_lines)
        string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
        list(APPEND main_form_headers ${header})
    endif()
endforeach()

set(faults "")
foreach(layer IN LISTS layers)
    file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE ".*\"(([a-z]+)/[^\"]*)\".*" "\\1;\\2" parts "${line}")
            list(GET parts 0 included)
            list(GET parts 1 target)
            if(NOT DEFINED rank_${target})
                continue()
            endif()
            if(NOT target STREQUAL layer AND NOT rank_${target} LESS rank_${layer})
                string(APPEND faults "  ${source} includes ${included}\n")
            endif()
            if(source MATCHES "^view/(dialogs|output|report)/")
                list(FIND main_form_headers ${included} form_index)
                if(NOT form_index EQUAL -1)
                    string(APPEND faults "  ${source} includes the main form's ${included}\n")
                endif()
            endif()
            if(source MATCHES "^view/(output|report)/" AND included MATCHES "^view/dialogs/")
                string(APPEND faults "  ${source} includes the dialog ${included}\n")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "Includes that run up the layers:\n${faults}")
endif()
