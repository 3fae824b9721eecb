# program_facts.txt as a C++ header: the library program_facts gives its
# users program_facts.h (the facts as constants) and the notice's
# Windows-1251 bytes. Editing the text file reconfigures.
set(program_facts_file ${CMAKE_CURRENT_LIST_DIR}/program_facts.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${program_facts_file})

file(STRINGS ${program_facts_file} program_facts_lines ENCODING UTF-8)
foreach(line IN LISTS program_facts_lines)
  if(line MATCHES "^([a-z_.]+) =(.*)$")
    string(STRIP "${CMAKE_MATCH_2}" value)
    string(REPLACE "." "_" name "${CMAKE_MATCH_1}")
    set(fact_${name} "${value}")
  elseif(NOT line MATCHES "^(#.*)?$")
    message(FATAL_ERROR "${program_facts_file}: not a fact: ${line}")
  endif()
endforeach()

foreach(mode program_mode desktop_mode)
  if(NOT fact_${mode} MATCHES "^([0-9]+)x([0-9]+)$")
    message(FATAL_ERROR "${program_facts_file}: ${mode} is not <width>x<height>")
  endif()
  set(fact_${mode}_width ${CMAKE_MATCH_1})
  set(fact_${mode}_height ${CMAKE_MATCH_2})
endforeach()

# Each program's row of kPrograms: its name, whether it shows the notice,
# whether it reads keys besides Escape.
set(fact_program_rows "")
separate_arguments(fact_programs UNIX_COMMAND "${fact_programs}")
foreach(program IN LISTS fact_programs)
  set(notice false)
  if(fact_${program}_notice STREQUAL "yes")
    set(notice true)
  endif()
  set(keys false)
  if(NOT fact_${program}_keys STREQUAL "")
    set(keys true)
  endif()
  string(APPEND fact_program_rows "    {\"${program}\", ${notice}, ${keys}},\n")
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/program_facts.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/program_facts/program_facts.h @ONLY)

add_library(program_facts STATIC ${CMAKE_CURRENT_LIST_DIR}/program_facts.cpp)
target_include_directories(program_facts PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/program_facts)
