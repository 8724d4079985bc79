// XML input and output of the data-parallel layer, in one include:
// the reader (zam_xml_reader.h), the writers (zam_xml_writer.h), arrays of
// numbers (zam_xml_array.h), arrays of records (zam_xml_list.h) and lattice
// fields, one-value fields and seeds (zam_xml_fields.h).
#ifndef ZAM_XMLIO_H
#define ZAM_XMLIO_H

#include "zam_xml_array.h"
#include "zam_xml_fields.h"
#include "zam_xml_list.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

#endif
